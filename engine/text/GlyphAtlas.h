#pragma once
// Glyph bitmaps packed on first use into RGBA8 pages, keyed by (face, glyph id, pixel-size bucket).
// Ordinary glyphs are white with coverage in alpha (they tint); colour glyphs keep their colour and are
// flagged. Only the rectangles written are uploaded. When the pages are full, sizes not used lately are
// evicted first, then another page is added, then the least recently used sizes go; nothing is rebuilt whole.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/text/ShelfPacker.h"
#include "engine/text/TextLayoutCache.h"

namespace engine {

class Font;

struct GlyphAtlasOptions {
  int pageSize = 1024;  // pixels per side
  int maxPages = 4;
  int padding = 1;             // empty pixels kept around each glyph so filtering never picks up a neighbour
  uint64_t staleFrames = 120;  // a size not used for this many frames may be evicted before a page is added
};

// Where a glyph sits in the atlas and how it hangs off the pen, in device pixels at its bucket size.
struct AtlasGlyph {
  int page = -1;     // -1: nothing to draw (no ink, or no room)
  Vec2 uvMin{0, 0};  // at the bitmap's top-left corner
  Vec2 uvMax{0, 0};
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  bool colored = false;
  bool noRoom = false;  // the glyph has ink but found no room this time; asking again later may place it
};

class GlyphAtlas {
 public:
  // Largest bucket rasterised; bigger text scales this bitmap up.
  static constexpr int kMaxBucket = 256;

  explicit GlyphAtlas(GlyphAtlasOptions options = {});

  // The bucket a device pixel size is rasterised at: whole pixels up to 48, even sizes up to 96, then
  // multiples of four up to kMaxBucket, so nearby sizes share bitmaps without visible scaling.
  static int SizeBucket(float devicePixels);

  // The glyph at `sizeBucket`, rasterised and packed on first use.
  AtlasGlyph Get(Font& font, uint32_t glyph, int sizeBucket);

  const std::vector<std::shared_ptr<Texture2D>>& Pages() const { return pages_; }

  // Advances the atlas clock; call once per drawn frame. Sizes used in the current frame are never evicted.
  void NextFrame() { ++frame_; }
  // Starts one layout: sizes used from here until the next call are never evicted in between.
  void BeginUse() { ++use_; }
  // Marks a size (a key from SizeKey) used now, as a cached layout that is drawn again does.
  void Touch(uint64_t sizeKey);
  static uint64_t SizeKey(uint32_t fontId, int sizeBucket) { return (uint64_t{fontId} << 16) | uint64_t(sizeBucket); }

  // Moves on whenever glyphs are evicted; layouts made before may point at freed space.
  uint64_t Epoch() const { return epoch_; }
  TextLayoutCache& LayoutCache();

  size_t GlyphCount() const { return glyphs_.size(); }
  uint64_t EvictedSizes() const { return evictedSizes_; }

 private:
  struct GlyphKey {
    uint64_t size;
    uint32_t glyph;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
  };
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
      return std::hash<uint64_t>{}(k.size * 0x9e3779b97f4a7c15ull ^ k.glyph);
    }
  };
  struct SizeUse {
    uint64_t lastFrame = 0;
    uint64_t lastUse = 0;
    int packed = 0;  // glyphs of this size on the pages
    int shelfHeight = 0;
  };

  bool Pack(int w, int h, uint64_t sizeKey, int shelfHeight, int& page, PixelRect& rect);
  bool TryPlace(int w, int h, uint64_t sizeKey, int shelfHeight, int& page, PixelRect& rect);
  // The evictable size used least recently, or 0; `staleOnly` limits it to sizes idle for staleFrames.
  uint64_t EvictionCandidate(bool staleOnly) const;
  void Evict(uint64_t sizeKey);
  void AddPage();

  GlyphAtlasOptions options_;
  std::vector<std::shared_ptr<Texture2D>> pages_;
  std::vector<ShelfPacker> packers_;
  std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
  std::unordered_map<uint64_t, SizeUse> sizes_;
  TextLayoutCache cache_;
  uint64_t cacheEpoch_ = 0;
  uint64_t frame_ = 1;
  uint64_t use_ = 1;
  uint64_t epoch_ = 0;
  uint64_t evictedSizes_ = 0;
  bool reportedFull_ = false;
};

}  // namespace engine
