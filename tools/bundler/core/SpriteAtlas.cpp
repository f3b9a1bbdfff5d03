/*
 * Draws the SVGs that lie beside an atlas description and packs them into one texture with a
 * sprite entry for each. Build checks the description, renders the files and scales their borders;
 * Pack then sorts, lays out, copies and flips the pixels, using BleedColour to fill the colour of
 * transparent areas. The first problem ends the work with an empty result and a message in the
 * error string, to which Build adds the path where needed. Sorting by name keeps the outcome
 * independent of the order in which the folder is listed.
 */
#include "tools/bundler/core/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Reflect.h"
#include "tools/bundler/core/AtlasPacker.h"

namespace bundler {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Messages in Build spell this limit and the next out as 64 KB and 1024, so change the text with
// the value.
constexpr size_t kMaxDescriptionBytes = 64u << 10;
constexpr size_t kMaxSprites = 1024;
// Colour spreads one pixel per pass, so it reaches at most four pixels from a known one.
constexpr int kBleedPasses = 4;
// Below this alpha a drawn pixel's colour is mostly rounding (the renderer stores colour premultiplied in
// 8 bits), so it is taken from more opaque neighbours like a transparent one's.
constexpr uint8_t kReliableAlpha = 32;

bool IsSpriteName(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Copies `src` into `atlas` at (x, y) and repeats its outermost rows and columns `pad` pixels outwards.
void Blit(baker::Image& atlas, const baker::Image& src, int x, int y, int pad) {
  // Coordinates outside the source are clamped to its edge: with 10 columns and a pad of 2, dx
  // runs from -2 to 11 and reads columns 0, 0, 0 to 9, 9, 9. The atlas needs that much room around
  // the cell, as writes are not checked here.
  for (int dy = -pad; dy < src.height + pad; ++dy) {
    const int sy = std::clamp(dy, 0, src.height - 1);
    for (int dx = -pad; dx < src.width + pad; ++dx) {
      const int sx = std::clamp(dx, 0, src.width - 1);
      std::copy_n(src.At(sx, sy), 4, atlas.At(x + dx, y + dy));
    }
  }
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // The size is checked before reading, so an oversized file is never loaded. An empty file passes
  // and is turned down later by the JSON parse.
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) return std::nullopt;
  return s.str();
}

// A missing key succeeds and leaves the caller's default in place; only a present but unsuitable
// value fails. A number written as 2.0 is not an integer here and is refused.
bool ReadInt(const Json& doc, const char* key, int lo, int hi, int& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  // Compared as 64-bit, so a value too large for int is refused before it is narrowed.
  if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
    error = std::string("\"") + key + "\": expected a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi);
    return false;
  }
  out = it->get<int>();
  return true;
}

}  // namespace

// Changes colour only, never alpha, so that filtering at a sprite's edge does not mix in the
// arbitrary colour of transparent pixels. Known pixels keep their colour, the others take the
// average of known neighbours pass by pass, and what remains out of reach gets the mean colour of
// the image.
void SpriteAtlas::BleedColour(baker::Image& image, const std::vector<uint8_t>* settled) {
  const int w = image.width, h = image.height;
  if (image.Empty()) return;
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  double sum[3] = {0, 0, 0}, weight = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = image.At(x, y);
      const size_t i = static_cast<size_t>(y) * w + x;
      // Settled pixels count as known whatever their alpha, so they are kept and also serve as
      // sources for their neighbours.
      known[i] = p[3] >= kReliableAlpha || (settled && i < settled->size() && (*settled)[i]);
      // Weighting by alpha keeps transparent pixels out of the mean: red 200 at alpha 255 beside
      // red 0 at alpha 0 gives 200.
      for (int c = 0; c < 3; ++c) sum[c] += p[c] * static_cast<double>(p[3]);
      weight += p[3];
    }
  }
  for (int pass = 0; pass < kBleedPasses; ++pass) {
    // Pixels filled in this pass are marked only in the copy, so they become sources in the next
    // one. Marking them at once would smear colour along the scan direction.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<size_t>(y) * w + x]) continue;
        int acc[3] = {0, 0, 0}, n = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
            if (!known[static_cast<size_t>(ny) * w + nx]) continue;
            const uint8_t* q = image.At(nx, ny);
            for (int c = 0; c < 3; ++c) acc[c] += q[c];
            ++n;
          }
        }
        if (n == 0) continue;
        uint8_t* p = image.At(x, y);
        // Adding half the count rounds to nearest: a sum of 11 over 3 neighbours gives 12 / 3 = 4,
        // not 3.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
        next[static_cast<size_t>(y) * w + x] = 1;
      }
    }
    known.swap(next);
  }
  // White stands in when the image is wholly transparent and there is no mean to take.
  uint8_t mean[3] = {255, 255, 255};
  if (weight > 0)
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>(std::lround(sum[c] / weight));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (known[static_cast<size_t>(y) * w + x]) continue;
      std::copy_n(mean, 3, image.At(x, y));
    }
  }
}

std::optional<BuiltAtlas> SpriteAtlas::Pack(const std::string& textureName, std::vector<SpriteSource> sprites,
                                            float pixelsPerUnit, int padding, int maxSize, std::string& error) {
  // Brings equal names next to each other, which is all the duplicate check below looks at, and
  // fixes the order of cells and sprites.
  std::sort(sprites.begin(), sprites.end(),
            [](const SpriteSource& a, const SpriteSource& b) { return a.name < b.name; });
  std::vector<AtlasSize> sizes;
  std::vector<std::string> names;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteSource& s = sprites[i];
    if (i > 0 && sprites[i - 1].name == s.name) {
      error = "two sprites named " + s.name;
      return std::nullopt;
    }
    // Opposite insets may meet but not overlap: on 24 pixels, 12 + 12 passes and 13 + 12 does not.
    if (s.left < 0 || s.bottom < 0 || s.right < 0 || s.top < 0 || s.left + s.right > s.image.width ||
        s.bottom + s.top > s.image.height) {
      error = "the border of sprite " + s.name + " does not fit its " + std::to_string(s.image.width) + "x" +
              std::to_string(s.image.height) + " pixels";
      return std::nullopt;
    }
    // Sizes and names run parallel to the sorted sprites, and the cells of the layout are read
    // back by the same index.
    sizes.push_back({s.image.width, s.image.height});
    names.push_back(s.name);
  }
  auto layout = AtlasPacker::Pack(sizes, names, padding, kMinSize, maxSize, error);
  if (!layout) return std::nullopt;

  baker::Image atlas(layout->width, layout->height);
  // The cells and their padding: their colour is the sprite's own, whatever the other sprites' colours are.
  std::vector<uint8_t> cells(static_cast<size_t>(layout->width) * layout->height, 0);
  BuiltAtlas built;
  for (size_t i = 0; i < sprites.size(); ++i) {
    SpriteSource& s = sprites[i];
    // Must come before the copy, so the padding repeats edge pixels whose colour is already filled
    // in from this sprite alone.
    BleedColour(s.image);
    const AtlasCell& cell = layout->cells[i];
    Blit(atlas, s.image, cell.x, cell.y, padding);
    for (int y = std::max(0, cell.y - padding); y < std::min(layout->height, cell.y + cell.height + padding); ++y)
      for (int x = std::max(0, cell.x - padding); x < std::min(layout->width, cell.x + cell.width + padding); ++x)
        cells[static_cast<size_t>(y) * layout->width + x] = 1;
    BuiltSprite sprite{s.name, {}};
    engine::SpriteData& d = sprite.data;
    d.texture = textureName;
    d.x = cell.x;
    // In an atlas 256 high, a cell at row 10 that is 20 high gets y = 256 - 30 = 226.
    d.y = layout->height - (cell.y + cell.height);  // the texture's rows run bottom up
    d.width = cell.width;
    d.height = cell.height;
    d.left = s.left;
    d.bottom = s.bottom;
    d.right = s.right;
    d.top = s.top;
    d.pixelsPerUnit = pixelsPerUnit;
    built.sprites.push_back(std::move(sprite));
  }
  // Cells and padding are settled, so their transparent pixels keep the colour given above and
  // only the space between them changes.
  BleedColour(atlas, &cells);  // the gaps between cells
  built.texture.width = layout->width;
  built.texture.height = layout->height;
  built.texture.smooth = true;
  built.texture.pixels.reserve(static_cast<size_t>(layout->width) * layout->height);
  // Rows are written last to first, matching the flipped y of the sprites; change one only with
  // the other.
  for (int y = layout->height - 1; y >= 0; --y) {
    for (int x = 0; x < layout->width; ++x) {
      const uint8_t* p = atlas.At(x, y);
      built.texture.pixels.push_back({p[0], p[1], p[2], p[3]});
    }
  }
  return built;
}

std::optional<std::vector<engine::BundleEntry>> SpriteAtlas::Build(const std::string& descriptionPath,
                                                                   const SvgRasterizer& rasterizer,
                                                                   std::string& error) {
  const fs::path path(descriptionPath);
  const std::string fileName = path.filename().string();
  const std::string suffix = ".atlas.json";
  // Cuts off as many characters as the suffix has without comparing them, so the caller must pass
  // a path that ends in it. A file called just ".atlas.json" yields an empty name, which is
  // refused below.
  const std::string textureName =
      fileName.size() > suffix.size() ? fileName.substr(0, fileName.size() - suffix.size()) : std::string();
  if (!IsSpriteName(textureName)) {
    error = descriptionPath + ": an atlas is named by lower-case letters, digits and _";
    return std::nullopt;
  }
  auto text = ReadSmallFile(descriptionPath, kMaxDescriptionBytes);
  if (!text) {
    error = "cannot read " + descriptionPath + " (or it is over 64 KB)";
    return std::nullopt;
  }
  // Parsing without exceptions marks broken text as discarded instead of throwing.
  const Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = descriptionPath + " is not a JSON object";
    return std::nullopt;
  }
  // A misspelt key stops the build instead of quietly leaving a default in force.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "scale" && it.key() != "padding" && it.key() != "maxSize" && it.key() != "borders") {
      error = descriptionPath + ": unknown key \"" + it.key() + "\"";
      return std::nullopt;
    }
  }
  double scale = 1;
  if (auto s = doc.find("scale"); s != doc.end()) {
    if (!s->is_number() || !(s->get<double>() > 0 && s->get<double>() <= 4)) {
      error = descriptionPath + ": \"scale\": expected a number above 0 and at most 4";
      return std::nullopt;
    }
    scale = s->get<double>();
  }
  int padding = 2, maxSize = 2048;
  if (!ReadInt(doc, "padding", 0, 16, padding, error) || !ReadInt(doc, "maxSize", kMinSize, kMaxSize, maxSize, error)) {
    error = descriptionPath + ": " + error;
    return std::nullopt;
  }
  const Json borders = doc.value("borders", Json::object());
  if (!borders.is_object()) {
    error = descriptionPath + ": \"borders\": expected an object of sprite names";
    return std::nullopt;
  }

  std::vector<fs::path> svgs;
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".svg") svgs.push_back(it->path());
  if (ec) {
    error = "cannot list the folder of " + descriptionPath + ": " + ec.message();
    return std::nullopt;
  }
  // Directory order is unspecified; sorting makes rendering, and the first error reported, follow
  // the same order each time.
  std::sort(svgs.begin(), svgs.end());
  if (svgs.size() > kMaxSprites) {
    error = descriptionPath + ": more than 1024 sprites";
    return std::nullopt;
  }
  std::set<std::string> drawn;
  std::vector<SpriteSource> sources;
  for (const fs::path& svg : svgs) {
    SpriteSource s;
    s.name = svg.stem().string();
    if (!IsSpriteName(s.name)) {
      error = svg.string() + ": a sprite is named by lower-case letters, digits and _";
      return std::nullopt;
    }
    auto img = rasterizer.Render(svg.string(), scale, error);
    if (!img) return std::nullopt;
    s.image = std::move(*img);
    if (auto b = borders.find(s.name); b != borders.end()) {
      if (!b->is_array() || b->size() != 4 || std::any_of(b->begin(), b->end(), [](const Json& v) {
            return !v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxSize);
          })) {
        error = descriptionPath + ": borders." + s.name + ": expected 4 numbers from 0 to 4096";
        return std::nullopt;
      }
      // Borders are listed as left, bottom, right, top in unscaled units and rounded to drawn
      // pixels: 5 at scale 1.5 is 7.5 and becomes 8. Whether they fit the image is checked in
      // Pack, after this rounding.
      int* insets[] = {&s.left, &s.bottom, &s.right, &s.top};
      for (size_t i = 0; i < 4; ++i) *insets[i] = static_cast<int>(std::lround((*b)[i].get<double>() * scale));
    }
    drawn.insert(s.name);
    sources.push_back(std::move(s));
  }
  // Runs after all sprites are drawn, so a border left behind by a renamed or deleted SVG is
  // reported.
  for (auto it = borders.begin(); it != borders.end(); ++it) {
    if (!drawn.count(it.key())) {
      error = descriptionPath + ": borders." + it.key() + " names no SVG beside it";
      return std::nullopt;
    }
  }
  // The scale doubles as pixels per unit, so a finer drawing does not enlarge the sprite: 200
  // pixels at scale 2 are 100 units.
  auto atlas = Pack(textureName, std::move(sources), static_cast<float>(scale), padding, maxSize, error);
  if (!atlas) {
    error = descriptionPath + ": " + error;
    return std::nullopt;
  }
  std::vector<engine::BundleEntry> entries;
  entries.push_back({textureName, "Texture2D", engine::AssetCodec::EncodeTexture(atlas->texture)});
  for (const BuiltSprite& s : atlas->sprites)
    entries.push_back({s.name, "Sprite", engine::AssetCodec::EncodeSprite(s.data)});
  return entries;
}

}  // namespace bundler
