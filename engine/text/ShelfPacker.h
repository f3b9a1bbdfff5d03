#pragma once
// Packs rectangles into one page as horizontal shelves. Every shelf belongs to one owner (a glyph size), so
// releasing an owner frees whole shelves, which merge with free neighbours and serve any later owner.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height);

  // Places a w x h rectangle on a shelf of `owner` (non-zero), opening a shelf of at least `shelfHeight`
  // rows when none of the owner's shelves has room. Nothing when the page has no room left.
  std::optional<PixelRect> Place(int w, int h, uint64_t owner, int shelfHeight);
  // Frees every shelf of `owner`; their rectangles may then be handed out again.
  void Release(uint64_t owner);
  // Rows of the page not held by any shelf.
  int FreeRows() const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int usedWidth = 0;
    uint64_t owner = 0;  // 0: free
  };
  int width_;
  int height_;
  std::vector<Shelf> shelves_;  // ordered by y, covering the page without gaps
};

}  // namespace engine
