#pragma once
// The orientation a camera records in a JPEG's EXIF block, and turning a picture upright by it.
#include <cstddef>
#include <cstdint>

#include "game/bake/RgbaImage.h"

namespace baker {

// The orientation tag (1..8) of the first IFD of an APP1 "Exif" payload (starting at "Exif\0\0"); 1 when
// the payload is not EXIF, is cut short, or has no valid tag. Reads only inside [data, data + size).
int ReadExifOrientation(const uint8_t* data, size_t size);

// The picture as it should be seen: mirrored and turned by the EXIF orientation (1 or an unknown value
// gives the picture unchanged; 5..8 swap width and height).
Image ApplyOrientation(const Image& image, int orientation);

}  // namespace baker
