/*
 * Answers a request for one glyph at one bucket from a map or, on the first request, by
 * rasterising it, padding it, finding it room and uploading that single block. The unit of
 * ownership is the size key: its shelves in the packers, its use record and its glyph entries are
 * all dropped together on eviction. Every request stamps its size with the current frame and
 * layout counters, and eviction reads those stamps to spare what is still being drawn. Each
 * eviction moves the epoch, which empties the layout cache the next time it is asked for.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/text/Font.h"

namespace engine {
namespace {

// Gives fully transparent texels the colour of their opaque neighbours (alpha stays 0), so that filtering
// at a colour glyph's edge blends towards its own colour rather than towards black.
void BleedColour(std::vector<Color32>& px, int w, int h) {
  // The first pass takes colour only from visible neighbours; the second also takes it from
  // transparent texels the first one coloured, so the colour reaches two texels out. Reading px
  // while writing next keeps the result independent of scan order.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Color32> next = px;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (px[static_cast<size_t>(y) * w + x].a != 0) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const Color32& q = px[static_cast<size_t>(ny) * w + nx];
            if (q.a == 0 && pass == 0) continue;
            if (q.a == 0 && q.r == 0 && q.g == 0 && q.b == 0) continue;
            r += q.r, g += q.g, b += q.b, ++n;
          }
        }
        if (n > 0) {
          next[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                                  static_cast<uint8_t>(b / n), 0};
        }
      }
    }
    px = std::move(next);
  }
}

}  // namespace

GlyphAtlas::GlyphAtlas(GlyphAtlasOptions options) : options_(options) {
  options_.pageSize = std::clamp(options_.pageSize, 16, 4096);
  options_.maxPages = std::clamp(options_.maxPages, 1, 64);
  options_.padding = std::clamp(options_.padding, 0, 8);
  AddPage();
}

// Sizes above 48 round to the nearest step: 50.7 gives lround(25.35) * 2 = 50, and 99 gives
// lround(24.75) * 4 = 100. The result is at least 1, even for NaN, so it can be divided by.
int GlyphAtlas::SizeBucket(float devicePixels) {
  if (!std::isfinite(devicePixels)) return 1;
  const float p = std::clamp(devicePixels, 1.f, static_cast<float>(kMaxBucket));
  if (p <= 48) return std::max(1, static_cast<int>(std::lround(p)));
  if (p <= 96) return static_cast<int>(std::lround(p / 2)) * 2;
  return std::min(kMaxBucket, static_cast<int>(std::lround(p / 4)) * 4);
}

// Clearing waits until the cache is next wanted, so several evictions in a row cost one clear.
// Reach the cache through here, or entries with evicted texture coordinates could be returned.
TextLayoutCache& GlyphAtlas::LayoutCache() {
  if (cacheEpoch_ != epoch_) {
    cache_.Clear();
    cacheEpoch_ = epoch_;
  }
  return cache_;
}

void GlyphAtlas::Touch(uint64_t sizeKey) {
  auto it = sizes_.find(sizeKey);
  if (it == sizes_.end()) return;
  it->second.lastFrame = frame_;
  it->second.lastUse = use_;
}

// Pages and packers grow in step, so one index serves both. Blank texels are white with zero
// alpha, which keeps filtered edges of ordinary glyphs from darkening.
void GlyphAtlas::AddPage() {
  auto page = std::make_shared<Texture2D>(options_.pageSize, options_.pageSize, Color32{255, 255, 255, 0});
  page->name = "glyph_page_" + std::to_string(pages_.size());
  page->smooth = true;
  pages_.push_back(std::move(page));
  packers_.emplace_back(options_.pageSize, options_.pageSize);
}

AtlasGlyph GlyphAtlas::Get(Font& font, uint32_t glyph, int sizeBucket) {
  sizeBucket = std::clamp(sizeBucket, 1, kMaxBucket);
  const uint64_t sizeKey = SizeKey(font.Id(), sizeBucket);
  // Stamping before packing matters: Pack may evict, and the current stamp is what keeps this size
  // out of the candidates. The reference survives those evictions because erasing other entries of
  // an unordered_map leaves it valid.
  SizeUse& use = sizes_[sizeKey];
  use.lastFrame = frame_;
  use.lastUse = use_;
  const GlyphKey key{sizeKey, glyph};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap;
  AtlasGlyph entry;
  if (!font.Rasterize(glyph, sizeBucket, bitmap) || bitmap.width == 0 || bitmap.height == 0) {
    glyphs_.emplace(key, entry);  // nothing to draw; remembered so it is not rasterised again
    return entry;
  }
  // Set once per size, from the line height of the first face glyph with ink, so short and tall
  // glyphs can share shelves. Ascender 800, descender -200 and 1000 units per em at bucket 32 with
  // padding 1 give 32 + 2 = 34 rows.
  if (use.shelfHeight == 0) {
    const double em = static_cast<double>(font.Ascender() - font.Descender()) / font.UnitsPerEm();
    use.shelfHeight = static_cast<int>(std::ceil(sizeBucket * em)) + 2 * options_.padding;
  }
  const int pad = options_.padding;
  const int w = bitmap.width + 2 * pad, h = bitmap.height + 2 * pad;
  int page = -1;
  PixelRect rect;
  if (!Pack(w, h, sizeKey, std::max(h, use.shelfHeight), page, rect)) {
    if (!reportedFull_) {
      Log::Warning("Glyph atlas: no room for a " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                   " glyph of \"" + font.Name() + "\"; it is not drawn");
      reportedFull_ = true;
    }
    // Deliberately not stored in glyphs_, so a later request tries to pack it again once room may
    // have appeared.
    entry.noRoom = true;
    return entry;
  }
  // Bitmap rows run top down and go to rising texture rows, so uvMin (the top-left) has the smaller v.
  std::vector<Color32> block(static_cast<size_t>(w) * h,
                             bitmap.colored ? Color32{0, 0, 0, 0} : Color32{255, 255, 255, 0});
  for (int y = 0; y < bitmap.height; ++y) {
    std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(y) * bitmap.width, bitmap.width,
                block.begin() + static_cast<ptrdiff_t>(y + pad) * w + pad);
  }
  if (bitmap.colored) BleedColour(block, w, h);
  pages_[page]->SetPixelsRegion(rect.x, rect.y, w, h, block.data(), block.size());
  const float size = static_cast<float>(options_.pageSize);
  entry.page = page;
  // The coordinates leave the padding out: with x 0, padding 1, width 10 and a 1024 page, u runs
  // from 1/1024 to 11/1024.
  entry.uvMin = {(rect.x + pad) / size, (rect.y + pad) / size};
  entry.uvMax = {(rect.x + pad + bitmap.width) / size, (rect.y + pad + bitmap.height) / size};
  entry.width = bitmap.width;
  entry.height = bitmap.height;
  entry.left = bitmap.left;
  entry.top = bitmap.top;
  entry.colored = bitmap.colored;
  glyphs_.emplace(key, entry);
  ++sizes_[sizeKey].packed;
  return entry;
}

bool GlyphAtlas::TryPlace(int w, int h, uint64_t sizeKey, int shelfHeight, int& page, PixelRect& rect) {
  for (size_t i = 0; i < packers_.size(); ++i) {
    if (auto r = packers_[i].Place(w, h, sizeKey, shelfHeight)) {
      page = static_cast<int>(i);
      rect = *r;
      return true;
    }
  }
  return false;
}

bool GlyphAtlas::Pack(int w, int h, uint64_t sizeKey, int shelfHeight, int& page, PixelRect& rect) {
  // Tested first, so a glyph larger than a page does not evict other sizes for nothing.
  if (w > options_.pageSize || h > options_.pageSize) return false;
  if (TryPlace(w, h, sizeKey, shelfHeight, page, rect)) return true;
  for (uint64_t victim; (victim = EvictionCandidate(true)) != 0;) {
    Evict(victim);
    if (TryPlace(w, h, sizeKey, shelfHeight, page, rect)) return true;
  }
  if (static_cast<int>(pages_.size()) < options_.maxPages) {
    AddPage();
    if (TryPlace(w, h, sizeKey, shelfHeight, page, rect)) return true;
  }
  for (uint64_t victim; (victim = EvictionCandidate(false)) != 0;) {
    Evict(victim);
    if (TryPlace(w, h, sizeKey, shelfHeight, page, rect)) return true;
  }
  return false;
}

// Sizes with nothing packed are skipped because evicting them frees no rows. With staleFrames 120,
// a size last used in frame 10 becomes stale at frame 130. Zero can mean "none" because a key
// holds a bucket of at least 1.
uint64_t GlyphAtlas::EvictionCandidate(bool staleOnly) const {
  uint64_t best = 0;
  uint64_t bestUse = 0;
  for (const auto& [key, use] : sizes_) {
    if (use.packed == 0 || use.lastUse == use_ || use.lastFrame == frame_) continue;
    if (staleOnly && use.lastFrame + options_.staleFrames > frame_) continue;
    if (best == 0 || use.lastUse < bestUse) {
      best = key;
      bestUse = use.lastUse;
    }
  }
  return best;
}

// Entries must go along with the shelves, or Get would return coordinates that another size may
// overwrite. Clearing reportedFull_ lets the next shortage be logged again.
void GlyphAtlas::Evict(uint64_t sizeKey) {
  for (ShelfPacker& p : packers_) p.Release(sizeKey);
  std::erase_if(glyphs_, [&](const auto& kv) { return kv.first.size == sizeKey; });
  sizes_.erase(sizeKey);
  ++epoch_;
  ++evictedSizes_;
  reportedFull_ = false;
}

}  // namespace engine
