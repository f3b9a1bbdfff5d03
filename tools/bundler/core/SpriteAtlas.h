#pragma once
// The interface's sprite atlas: every SVG beside a "<atlas>.atlas.json" description drawn at the atlas's
// scale, packed into one Texture2D named after the description, and one Sprite entry per SVG (its file
// stem) naming that texture. The description:
//
//   {"scale": 1, "padding": 2, "maxSize": 2048,
//    "borders": {"panel_rounded": [l, b, r, t], ...}}     9-slice insets in SVG units, for the sprites that have them
//
// Cells are `padding` pixels apart from everything, and the padding repeats the cell's edge pixels, so
// bilinear filtering at a sprite's edge reads the sprite and never a neighbour. Transparent and nearly
// transparent pixels take the colour of the nearest opaque ones, so filtering fades a white shape to
// transparent white instead of through grey.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleFile.h"
#include "game/bake/RgbaImage.h"
#include "tools/bundler/core/SvgRasterizer.h"

namespace bundler {

struct SpriteSource {
  std::string name;
  baker::Image image;                            // rows top down, straight alpha
  int left = 0, bottom = 0, right = 0, top = 0;  // 9-slice insets, pixels
};

struct BuiltSprite {
  std::string name;
  engine::SpriteData data;
};

struct BuiltAtlas {
  engine::TextureData texture;       // rows bottom up, as bundles store them
  std::vector<BuiltSprite> sprites;  // sorted by name
};

class SpriteAtlas {
 public:
  static constexpr int kMinSize = 64;
  static constexpr int kMaxSize = 4096;

  // Packs drawn sprites into one atlas named `textureName`. Nothing, with `error` set, when a sprite does
  // not fit, two share a name, or a border does not fit its sprite.
  static std::optional<BuiltAtlas> Pack(const std::string& textureName, std::vector<SpriteSource> sprites,
                                        float pixelsPerUnit, int padding, int maxSize, std::string& error);

  // Reads a description and draws the SVGs of its folder: the Texture2D entry and one Sprite entry each.
  static std::optional<std::vector<engine::BundleEntry>> Build(const std::string& descriptionPath,
                                                               const SvgRasterizer& rasterizer, std::string& error);

  // Gives transparent and nearly transparent pixels the colour of their nearest more opaque neighbours (a
  // few pixels deep, then the mean visible colour), leaving alpha alone. Pixels marked in `settled` (one byte
  // a pixel, row by row) keep their colour: the atlas's cells, already bled, when only the gaps are left.
  static void BleedColour(baker::Image& image, const std::vector<uint8_t>* settled = nullptr);
};

}  // namespace bundler
