/*
 * Keeps the page as a stack of full-width strips, each free or held by one owner and filled from
 * left to right. Placing tries the owner's own strips first and then splits a free one; releasing
 * turns strips free and joins neighbours, so the stack still covers the page.
 */
#include "engine/text/ShelfPacker.h"

#include <algorithm>

namespace engine {

ShelfPacker::ShelfPacker(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {
  if (width_ > 0 && height_ > 0) shelves_.push_back({0, height_, 0, 0});
}

std::optional<PixelRect> ShelfPacker::Place(int w, int h, uint64_t owner, int shelfHeight) {
  if (owner == 0 || w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // The owner's shelf that wastes the fewest rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // Width is used up from the left and is not reclaimed until the whole owner is released.
    if (s.owner != owner || s.height < h || width_ - s.usedWidth < w) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (best) {
    const PixelRect r{best->usedWidth, best->y, w, h};
    best->usedWidth += w;
    return r;
  }
  // A new shelf from the smallest free run that holds it; the rest of the run stays free.
  const int wanted = std::clamp(shelfHeight, h, height_);
  // The second try settles for the bare rectangle height: with 34 rows wanted, h 20 and a free run
  // of 25, it takes 20 and leaves 5 free.
  for (int want : {wanted, h}) {
    size_t pick = shelves_.size();
    for (size_t i = 0; i < shelves_.size(); ++i) {
      const Shelf& s = shelves_[i];
      if (s.owner == 0 && s.height >= want && (pick == shelves_.size() || s.height < shelves_[pick].height)) pick = i;
    }
    if (pick == shelves_.size()) continue;
    Shelf& s = shelves_[pick];
    if (s.height > want) {
      const Shelf rest{s.y + want, s.height - want, 0, 0};
      s.height = want;
      shelves_.insert(shelves_.begin() + static_cast<ptrdiff_t>(pick) + 1, rest);
    }
    // Looked up again by index because the insert above may have moved the shelves, leaving s
    // dangling.
    Shelf& taken = shelves_[pick];
    taken.owner = owner;
    taken.usedWidth = w;
    return PixelRect{0, taken.y, w, h};
  }
  return std::nullopt;
}

void ShelfPacker::Release(uint64_t owner) {
  if (owner == 0) return;
  for (Shelf& s : shelves_) {
    if (s.owner == owner) s = {s.y, s.height, 0, 0};
  }
  // Without merging, the free rows would stay split at old shelf heights and a taller shelf might
  // not fit.
  std::vector<Shelf> merged;
  for (const Shelf& s : shelves_) {
    if (!merged.empty() && merged.back().owner == 0 && s.owner == 0) {
      merged.back().height += s.height;
    } else {
      merged.push_back(s);
    }
  }
  shelves_ = std::move(merged);
}

int ShelfPacker::FreeRows() const {
  int rows = 0;
  for (const Shelf& s : shelves_)
    if (s.owner == 0) rows += s.height;
  return rows;
}

}  // namespace engine
