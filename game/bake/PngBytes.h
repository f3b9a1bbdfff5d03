#pragma once
// PNG encoding of an RGBA picture in memory, for the small copy kept beside an imported puzzle.
#include <cstdint>
#include <vector>

#include "game/bake/RgbaImage.h"

namespace baker {

// Empty when the picture is empty or the encoder fails.
std::vector<uint8_t> EncodePngRgba(const Image& image);

}  // namespace baker
