#pragma once
// Turns an RGBA picture into a few hundred flat-coloured triangles over its opaque part.
#include "game/bake/BakeOptions.h"
#include "game/bake/BakedPicture.h"
#include "game/bake/RgbaImage.h"

namespace baker {

// Deterministic: the same image and options give the same triangles, bit for bit. An empty or fully
// transparent image gives a picture without triangles (and a log line).
BakedPicture BakeLowPoly(const Image& image, const BakeOptions& options = {});

}  // namespace baker
