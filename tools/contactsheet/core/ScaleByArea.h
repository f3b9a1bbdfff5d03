#pragma once
// Resizing with an area (box) filter: each output pixel is the average of the source area it covers, weighted
// by overlap, so text and thin lines of a screenshot thin out evenly instead of flickering away.
#include "tools/contactsheet/core/Picture.h"

namespace contactsheet {

// Averages premultiplied colour, so transparent pixels lend no colour to their neighbours. An empty source or
// size gives an empty picture of that size.
Picture ScaleByArea(const Picture& source, int width, int height);

// The largest size of `width` x `height`'s aspect inside `boxWidth` x `boxHeight`, at least 1x1.
struct FitSize {
  int width;
  int height;
};
FitSize FitInside(int width, int height, int boxWidth, int boxHeight);

}  // namespace contactsheet
