#pragma once
// Turns an RGBA picture into a few hundred flat-coloured triangles over its opaque part.
#include "tools/baker/core/BakeOptions.h"
#include "tools/baker/core/BakedPicture.h"
#include "tools/baker/core/Image.h"

namespace baker {

// Deterministic: the same image and options give the same triangles, bit for bit. An empty or fully
// transparent image gives a picture without triangles (and a log line).
BakedPicture BakeLowPoly(const Image& image, const BakeOptions& options = {});

}  // namespace baker
