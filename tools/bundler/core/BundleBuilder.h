#pragma once
// Makes every bundle from the content sources, and writes the two layouts:
//
//   <out>/packaged/<bundle>                        bundles that ship inside the game (no extension)
//   <out>/server/AssetBundles/<platform>/<bundle>  every bundle, for the content server
//   <out>/server/AssetBundles/<platform>/<bundle>.manifest
//   <out>/server/AssetBundles/<platform>/<platform>           the platform manifest bundle
//   <out>/server/AssetBundles/<platform>/<platform>.manifest
//
// Bundles: one per catalogue pack, named by its pack UID (each puzzle's "<uid>_Obj" template and "<uid>"
// mesh, plus the effect materials), and "general_ui" (one sprite per pack under its UID, drawn from its
// first puzzle, every file of the UI folders, the sprite atlases and the fonts), and a bundle of its own for each
// font given one (the emoji face is 11 MB that a browser's first visit should not wait for). Every Texture2D of
// general_ui that is not an atlas also gets a Sprite of the same name covering it whole, so the interface
// finds pack pictures and backgrounds as sprites. The same sources give the same bytes.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BundleFile.h"
#include "engine/core/Reflect.h"
#include "tools/bundler/core/SvgRasterizer.h"

namespace bundler {

struct BundleSources {
  std::string catalogue;            // PacksList of PackInfo (JSON)
  std::string packaging;            // {"serverOnly": [pack UIDs]}; optional
  std::string puzzleConfig;         // {"default": Configuration, "overrides": {uid: {key: value}}}; optional
  std::string bakedDir;             // "<puzzleUID>.baked.json" files
  std::vector<std::string> uiDirs;  // optional: folders of files for general_ui, see UiFolder below
  std::vector<std::string> platforms = {"Android", "iOS"};
  std::string svgRenderer = "rsvg-convert";  // draws the sprite atlases' SVGs
  struct FontFile {
    std::string name;  // the Font entry's name
    std::string path;
    // Packed into a bundle of its own named like the entry instead of general_ui; packaged like general_ui.
    bool ownBundle = false;
  };
  std::vector<FontFile> fonts;
};

struct BuiltBundle {
  std::string name;
  bool packaged = false;
  std::vector<engine::BundleEntry> entries;
  std::vector<uint8_t> bytes;
};

class BundleBuilder {
 public:
  static constexpr const char* kGeneralUi = "general_ui";

  // Every bundle, sorted by name; nothing (errors logged) when a source is missing or broken.
  static std::optional<std::vector<BuiltBundle>> Build(const BundleSources& sources);
  // Writes both layouts; false (logged) when a file cannot be written.
  static bool Write(const std::vector<BuiltBundle>& bundles, const std::vector<std::string>& platforms,
                    const std::string& outDir);
  // The Shardgram Configuration for one puzzle: the default with the puzzle's overrides' top-level keys.
  static engine::Json ConfigurationFor(const engine::Json& puzzleConfig, const std::string& puzzleUID);
  // general_ui entries from a folder, by file name: "<name>.png" a Texture2D, "<name>.template.json" an
  // ObjectTemplate, "<name>.material.json" a Material, "<name>.scene.json" a Scene, "<name>.wav" an
  // AudioClip, "<name>.txt" / "<name>.json" a Text, "<name>.atlas.json" the Texture2D <name> with a Sprite
  // per SVG beside it (tools/bundler/core/SpriteAtlas.h). SVGs are sources of atlases and other tools and
  // are not entries themselves; other files are skipped with a warning.
  static std::optional<std::vector<engine::BundleEntry>> UiFolder(const std::string& dir,
                                                                  const SvgRasterizer& svg = SvgRasterizer());
  // A "Font" entry from a font file; nothing (logged, naming the file) when it cannot be read or is not one.
  static std::optional<engine::BundleEntry> FontEntry(const BundleSources::FontFile& font);
};

}  // namespace bundler
