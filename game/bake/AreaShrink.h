#pragma once
// Shrinking a large picture by averaging every source pixel into the one it falls on, so a photo many
// times larger than the bake's working size keeps its fine detail as colour instead of aliasing.
#include "game/bake/RgbaImage.h"

namespace baker {

// The picture scaled so its larger side is at most `maxSide` (aspect kept, each side at least 1); a copy
// when it already fits. Colour is averaged premultiplied by alpha.
Image ShrinkToFit(const Image& src, int maxSide);

}  // namespace baker
