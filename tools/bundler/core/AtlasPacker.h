#pragma once
// Places rectangles in one atlas with a skyline packer: each cell keeps `padding` free pixels on every side
// (the atlas builder fills them by extruding the cell's edge), so filtering never reaches a neighbour. The
// atlas is the smallest power-of-two rectangle, square or twice as wide as high, from `minSize` up to
// `maxSize` a side, that takes every cell.
#include <optional>
#include <string>
#include <vector>

namespace bundler {

struct AtlasCell {
  int x = 0, y = 0;  // top-left of the cell's pixels (inside its padding), rows top down
  int width = 0, height = 0;
};

struct AtlasLayout {
  int width = 0, height = 0;
  std::vector<AtlasCell> cells;  // in the order of the input sizes
};

struct AtlasSize {
  int width = 0, height = 0;
};

class AtlasPacker {
 public:
  // Nothing, with `error` naming the culprit, when a cell is empty or larger than `maxSize` with its
  // padding, or when the cells do not fit together in `maxSize`.
  static std::optional<AtlasLayout> Pack(const std::vector<AtlasSize>& sizes, const std::vector<std::string>& names,
                                         int padding, int minSize, int maxSize, std::string& error);
};

}  // namespace bundler
