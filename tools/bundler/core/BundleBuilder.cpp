/*
 * Turns the catalogue, baked pictures, UI folders and fonts into encoded bundles in memory, then
 * puts them on disk. Build collects the packs first, adding their pictures to general_ui and
 * remembering which baked picture can tint a missing background. UI files and fonts follow, then
 * gradients for backgrounds still without a texture, then whole-texture sprites, so each stage
 * sees what the earlier ones added. Encoding comes last, after names are sorted and checked for
 * duplicates. Write needs the bytes Build filled in and replaces the output folders.
 */
#include "tools/bundler/core/BundleBuilder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleManifest.h"
#include "engine/log/Log.h"
#include "game/bake/PuzzleTemplateWriter.h"
#include "game/bake/TriangleRaster.h"
#include "tools/bundler/core/SpriteAtlas.h"
#include "tools/bundler/core/TextManifest.h"
#include "tools/png/PngCodec.h"

namespace bundler {
namespace {

namespace fs = std::filesystem;
using engine::BundleEntry;
using engine::Json;
using engine::Log;

constexpr int kPackSpriteSize = 256;
constexpr int kBackgroundSize = 128;

// A soft vertical gradient in the picture's mean colour: the stand-in for a background sprite nobody drew.
engine::TextureData GradientSprite(const baker::BakedFile& baked) {
  // Each piece counts once, whatever its area, so many small pieces outweigh one large one.
  double sum[3] = {0, 0, 0};
  for (const auto& p : baked.pieces)
    for (int c = 0; c < 3; ++c) sum[c] += p.rgba[c];
  // At least 1, so a picture without pieces does not divide by zero. Its mean is then black, which
  // the pastel step turns into a grey of 102 at the top row.
  const double n = std::max<size_t>(1, baked.pieces.size());
  engine::TextureData t;
  t.width = t.height = kBackgroundSize;
  for (int y = 0; y < kBackgroundSize; ++y) {
    // Runs from 0.55 at y = 0 to exactly 1.0 at the last row; dividing by kBackgroundSize - 1 is
    // what makes it reach 1.0.
    const double light = 0.55 + 0.45 * y / (kBackgroundSize - 1);  // rows from the bottom: lighter on top
    engine::Color32 px;
    for (int c = 0; c < 3; ++c) {
      // Keeps 60% of the distance from white. A mean of 100 gives 255 - 155 * 0.6 = 162, stored as
      // 89 in the bottom row (162 * 0.55) and 162 in the top one.
      const double v = 255.0 - (255.0 - sum[c] / n) * 0.6;  // pastel of the mean
      (&px.r)[c] = static_cast<uint8_t>(std::clamp(v * light, 0.0, 255.0));
    }
    for (int x = 0; x < kBackgroundSize; ++x) t.pixels.push_back(px);
  }
  return t;
}

// Also reads fonts and sounds, so the file is opened in binary to keep its bytes unchanged.
// Nothing means the file did not open; an empty file gives an empty string.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Optional covers only a path that was not given, which reads as an empty object. A path that is
// given but unreadable or malformed is an error either way.
std::optional<Json> ReadJson(const std::string& path, bool optional) {
  if (path.empty() && optional) return Json::object();
  auto text = ReadText(path);
  if (!text) {
    Log::Error("Bundler: cannot read " + path);
    return std::nullopt;
  }
  // The false turns exceptions off, so bad JSON comes back as a discarded value. Requiring an
  // object lets callers use value(), which throws on other JSON types.
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Bundler: " + path + " is not a JSON object");
    return std::nullopt;
  }
  return doc;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Flips the rows: an Image is stored top down, a texture bottom up. The last image row is pushed
// first and so becomes row 0 of the texture.
engine::TextureData ToTexture(const baker::Image& img) {
  engine::TextureData t;
  t.width = img.width;
  t.height = img.height;
  t.pixels.reserve(static_cast<size_t>(img.width) * img.height);
  for (int y = img.height - 1; y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      t.pixels.push_back({p[0], p[1], p[2], p[3]});
    }
  }
  return t;
}

// The string must be longer than the suffix, so a file called just ".png" does not match and an
// entry name cut from a match is never empty.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The error from creating the folder is dropped on purpose: without the folder the open fails, the
// write does nothing, and the stream check below reports it.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    Log::Error("Bundler: cannot write " + path.string());
    return false;
  }
  return true;
}

// A Sprite over every Texture2D that no sprite names yet (pack pictures, backgrounds, plain PNGs).
void AddWholeTextureSprites(std::vector<BundleEntry>& entries) {
  // Textures that some sprite already points to. An atlas texture lands here through its sprites'
  // "texture" field, which keeps it from getting a sprite over the whole sheet.
  std::set<std::string> named;
  for (const BundleEntry& e : entries) {
    if (e.type != "Sprite") continue;
    const Json doc = Json::parse(e.data.begin(), e.data.end(), nullptr, false);
    if (doc.is_object() && doc.contains("texture") && doc["texture"].is_string())
      named.insert(doc["texture"].get<std::string>());
  }
  // Names taken by sprites, whatever texture they use, so that no second Sprite of the same name
  // is added.
  std::set<std::string> sprites;
  for (const BundleEntry& e : entries)
    if (e.type == "Sprite") sprites.insert(e.name);
  // Collected apart, because pushing into entries during the loop could reallocate it and leave
  // the loop's reference dangling.
  std::vector<BundleEntry> added;
  for (const BundleEntry& e : entries) {
    // The size check guarantees the 8 header bytes that the copy below reads.
    if (e.type != "Texture2D" || named.count(e.name) || sprites.count(e.name) || e.data.size() < 8) continue;
    uint32_t size[2];
    std::memcpy(size, e.data.data(), sizeof size);  // the texture's header: width, height (little-endian)
    engine::SpriteData d;
    d.texture = e.name;
    d.width = static_cast<int>(size[0]);
    d.height = static_cast<int>(size[1]);
    added.push_back({e.name, "Sprite", engine::AssetCodec::EncodeSprite(d)});
  }
  for (auto& e : added) entries.push_back(std::move(e));
}

}  // namespace

// Overrides replace whole top-level values and are not merged deeper: a default {"a": {"x": 1,
// "y": 2}} with the override {"a": {"x": 5}} ends as {"a": {"x": 5}}, without "y". A puzzle with
// no override object gets the default as it is.
Json BundleBuilder::ConfigurationFor(const Json& puzzleConfig, const std::string& puzzleUID) {
  Json config = puzzleConfig.value("default", Json::object());
  const Json overrides = puzzleConfig.value("overrides", Json::object());
  if (auto it = overrides.find(puzzleUID); it != overrides.end() && it->is_object()) {
    for (auto kv = it->begin(); kv != it->end(); ++kv) config[kv.key()] = kv.value();
  }
  return config;
}

std::optional<std::vector<BundleEntry>> BundleBuilder::UiFolder(const std::string& dir, const SvgRasterizer& svg) {
  std::vector<BundleEntry> entries;
  // A folder that is not there counts as having no files, not as a failure; nullopt is kept for
  // files that cannot be turned into entries.
  if (dir.empty() || !fs::is_directory(dir)) return entries;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration has no fixed order. Sorting keeps the order of entries, and with it the
  // bundle's bytes, the same from run to run.
  std::sort(files.begin(), files.end());
  // The first matching suffix wins, so the plain ".json" must stay after the longer ones. Placed
  // earlier, it would take "x.template.json" as a Text named "x.template".
  static const std::pair<const char*, const char*> kKinds[] = {{".atlas.json", "Sprite"},
                                                               {".template.json", "ObjectTemplate"},
                                                               {".material.json", "Material"},
                                                               {".scene.json", "Scene"},
                                                               {".png", "Texture2D"},
                                                               {".wav", "AudioClip"},
                                                               {".txt", "Text"},
                                                               {".json", "Text"}};
  for (const fs::path& file : files) {
    const std::string fileName = file.filename().string();
    // Skipped before the lookup so that notes and atlas sources do not raise the warning for
    // unknown files.
    if (EndsWith(fileName, ".md") || EndsWith(fileName, ".svg")) continue;
    const auto* kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return EndsWith(fileName, k.first); });
    if (kind == std::end(kKinds)) {
      Log::Warning("Bundler: skipping " + file.string() + " (no asset type for it)");
      continue;
    }
    // Only the file name counts, not its subfolder: "menu/play.template.json" becomes "play".
    const std::string name = fileName.substr(0, fileName.size() - std::string(kind->first).size());
    // "Sprite" in the table stands for an atlas description, which yields several entries at once,
    // so the name computed above is not used here.
    if (std::string(kind->second) == "Sprite") {
      std::string error;
      auto atlas = SpriteAtlas::Build(file.string(), svg, error);
      if (!atlas) {
        Log::Error("Bundler: sprite atlas " + error);
        return std::nullopt;
      }
      for (auto& e : *atlas) entries.push_back(std::move(e));
    } else if (std::string(kind->second) == "Texture2D") {
      auto img = tools_png::LoadPng(file.string());
      if (!img) return std::nullopt;
      entries.push_back({name, kind->second, engine::AssetCodec::EncodeTexture(ToTexture(*img))});
    } else {
      auto text = ReadText(file.string());
      if (!text) {
        Log::Error("Bundler: cannot read " + file.string());
        return std::nullopt;
      }
      entries.push_back({name, kind->second, Bytes(*text)});
    }
  }
  return entries;
}

std::optional<BundleEntry> BundleBuilder::FontEntry(const BundleSources::FontFile& font) {
  auto text = ReadText(font.path);
  if (!text) {
    Log::Error("Bundler: cannot read the font file " + font.path + " for " + font.name);
    return std::nullopt;
  }
  BundleEntry entry{font.name, "Font", Bytes(*text)};
  std::string error;
  // Decoded only to check that the file is a font; the result is dropped and the entry keeps the
  // file's own bytes.
  if (!engine::AssetCodec::DecodeFont(font.name, entry.data, error)) {
    Log::Error("Bundler: " + font.path + " for " + font.name + ": " + error);
    return std::nullopt;
  }
  return entry;
}

std::optional<std::vector<BuiltBundle>> BundleBuilder::Build(const BundleSources& sources) {
  auto catalogue = ReadJson(sources.catalogue, false);
  auto packaging = ReadJson(sources.packaging, true);
  auto puzzleConfig = ReadJson(sources.puzzleConfig, true);
  // Tested after all three reads, so one run logs every unreadable source.
  if (!catalogue || !packaging || !puzzleConfig) return std::nullopt;
  const Json packs = catalogue->value("PacksList", Json());
  if (!packs.is_array()) {
    Log::Error("Bundler: " + sources.catalogue + " has no PacksList");
    return std::nullopt;
  }
  std::set<std::string> serverOnly;
  for (const Json& uid : packaging->value("serverOnly", Json::array()))
    if (uid.is_string()) serverOnly.insert(uid.get<std::string>());

  std::vector<BuiltBundle> bundles;
  BuiltBundle ui{kGeneralUi, true, {}, {}};
  std::map<std::string, baker::BakedFile> backgroundSources;  // background sprite name -> a picture to tint it
  // Catalogue mistakes clear this flag and the loop goes on, so one run reports them all. Build
  // gives up on it only after the UI files and fonts are done, while an error in those returns at
  // once.
  bool ok = true;
  for (size_t i = 0; i < packs.size(); ++i) {
    const Json& pack = packs[i];
    // A null slot in the list is passed over without an error; it still counts in the index that
    // messages show.
    if (pack.is_null()) continue;
    const std::string packUID = pack.value("packUID", "");
    if (packUID.empty() || !pack.value("puzzles", Json()).is_array()) {
      Log::Error("Bundler: " + sources.catalogue + ": PacksList[" + std::to_string(i) +
                 "] needs a packUID and puzzles");
      ok = false;
      continue;
    }
    // Starts with the effect materials, so a pack carries what its templates need. The bytes stay
    // empty until the encoding at the end of Build.
    BuiltBundle b{packUID, !serverOnly.count(packUID), PuzzleTemplateWriter::EffectMaterials(), {}};
    bool spriteDone = false;
    for (const Json& puzzle : pack["puzzles"]) {
      const std::string uid = puzzle.is_object() ? puzzle.value("puzzleUID", "") : "";
      if (uid.empty()) {
        Log::Error("Bundler: pack " + packUID + " lists a puzzle without a puzzleUID");
        ok = false;
        continue;
      }
      const std::string bakedPath = (fs::path(sources.bakedDir) / (uid + ".baked.json")).string();
      auto baked = baker::ReadBakedFile(bakedPath);
      if (!baked) {
        Log::Error("Bundler: puzzle " + uid + " of pack " + packUID + " has no baked picture at " + bakedPath);
        ok = false;
        continue;
      }
      for (auto& e : PuzzleTemplateWriter::Entries(uid, *baked, ConfigurationFor(*puzzleConfig, uid)))
        b.entries.push_back(std::move(e));
      // Taken from the first puzzle whose baked file could be read; later puzzles of the pack add
      // only their own entries.
      if (!spriteDone) {
        // A nested pack's slot shows its background, so the nested pack's own picture tints it.
        const std::string background = pack.value("background", "");
        // The first pack to use a background provides its tint, but a nested pack replaces what is
        // there. A later ordinary pack cannot take it back, since the name is then already in the
        // map.
        if (!background.empty() && (pack.value("isNested", false) || !backgroundSources.count(background)))
          backgroundSources.insert_or_assign(background, *baked);
        baker::Image sprite(kPackSpriteSize, kPackSpriteSize);
        baker::DrawPicture(sprite, baked->Picture(), 0, 0, kPackSpriteSize);
        ui.entries.push_back({packUID, "Texture2D", engine::AssetCodec::EncodeTexture(ToTexture(sprite))});
        spriteDone = true;
      }
    }
    bundles.push_back(std::move(b));
  }
  // At this point bundles holds packs only, so naming general_ui or a font's bundle under
  // serverOnly also gives this warning and has no other effect.
  for (const std::string& uid : serverOnly) {
    if (std::none_of(bundles.begin(), bundles.end(), [&](const BuiltBundle& b) { return b.name == uid; }))
      Log::Warning("Bundler: serverOnly names " + uid + ", which the catalogue does not have");
  }
  const SvgRasterizer svg(sources.svgRenderer);
  for (const std::string& dir : sources.uiDirs) {
    auto uiFiles = UiFolder(dir, svg);
    if (!uiFiles) return std::nullopt;
    for (auto& e : *uiFiles) ui.entries.push_back(std::move(e));
  }
  for (const auto& font : sources.fonts) {
    auto entry = FontEntry(font);
    if (!entry) return std::nullopt;
    if (!font.ownBundle) {
      ui.entries.push_back(std::move(*entry));
      continue;
    }
    BuiltBundle own;
    own.name = font.name;
    // Read from ui while it is still whole; ui is moved into bundles further down.
    own.packaged = ui.packaged;
    own.entries.push_back(std::move(*entry));
    bundles.push_back(std::move(own));
  }
  for (const auto& source : backgroundSources) {
    // Named, not bound: a structured binding cannot be captured by the lambda below with every compiler.
    const auto& background = source.first;
    const auto& picture = source.second;
    // Must run after the UI folders are read, otherwise a drawn background would get a gradient of
    // the same name beside it.
    const bool drawn = std::any_of(ui.entries.begin(), ui.entries.end(),
                                   [&](const BundleEntry& e) { return e.name == background && e.type == "Texture2D"; });
    if (drawn) continue;
    Log::Warning("Bundler: no picture for the background sprite " + background +
                 " in the UI folders; using a gradient");
    ui.entries.push_back({background, "Texture2D", engine::AssetCodec::EncodeTexture(GradientSprite(picture))});
  }
  // Comes after the last texture is added, gradients included, so that those get their sprites
  // too.
  AddWholeTextureSprites(ui.entries);
  bundles.push_back(std::move(ui));
  if (!ok) return std::nullopt;

  // Gives a fixed order and puts equal names side by side, so comparing neighbours finds every
  // duplicate. A clash can come from a pack UID, a font with its own bundle, or general_ui, and
  // matters because the name is also the file name in Write.
  std::sort(bundles.begin(), bundles.end(), [](const BuiltBundle& a, const BuiltBundle& b) { return a.name < b.name; });
  for (size_t i = 1; i < bundles.size(); ++i) {
    if (bundles[i].name == bundles[i - 1].name) {
      Log::Error("Bundler: two bundles named " + bundles[i].name);
      return std::nullopt;
    }
  }
  for (BuiltBundle& b : bundles) b.bytes = engine::BundleFile::Encode(b.entries);
  return bundles;
}

bool BundleBuilder::Write(const std::vector<BuiltBundle>& bundles, const std::vector<std::string>& platforms,
                          const std::string& outDir) {
  const fs::path out(outDir);
  bool ok = true;
  std::error_code ec;
  // Cleared first, so a bundle that has since become server-only or left the catalogue does not
  // stay behind. A folder that does not exist yet is no error here.
  fs::remove_all(out / "packaged", ec);
  // WriteFile stands before "&& ok" so that it still runs after an earlier failure; the other way
  // round, the first failure would skip all later files.
  for (const BuiltBundle& b : bundles)
    if (b.packaged) ok = WriteFile(out / "packaged" / b.name, b.bytes) && ok;

  engine::BundleManifest manifest;
  // Lists every bundle, packaged or not. The version is read from b.bytes, so these must already
  // hold the encoded bundle, as Build leaves them.
  for (const BuiltBundle& b : bundles) manifest.SetBundleHash(b.name, *engine::BundleFile::VersionOf(b.bytes));
  const std::vector<BundleEntry> manifestEntries = {
      {engine::BundleManifest::kAssetName, "BundleManifest", Bytes(manifest.ToJsonText())}};
  // The manifest is itself a bundle with a single entry. It is encoded once, and the platforms get
  // the same bytes under different file names.
  const std::vector<uint8_t> manifestBytes = engine::BundleFile::Encode(manifestEntries);

  for (const std::string& platform : platforms) {
    const fs::path dir = out / "server" / "AssetBundles" / platform;
    // Clears this platform's folder only; folders of platforms not named in this run stay as they
    // were.
    fs::remove_all(dir, ec);
    for (const BuiltBundle& b : bundles) {
      ok = WriteFile(dir / b.name, b.bytes) && ok;
      ok = WriteFile(dir / (b.name + ".manifest"), Bytes(TextManifest::Write(b.name, b.bytes, b.entries))) && ok;
    }
    ok = WriteFile(dir / platform, manifestBytes) && ok;
    ok = WriteFile(dir / (platform + ".manifest"),
                   Bytes(TextManifest::Write(platform, manifestBytes, manifestEntries))) &&
         ok;
  }
  return ok;
}

}  // namespace bundler
