#pragma once
// A small software rasteriser for flat-coloured triangles, for previews.
#include <cstdint>
#include <glm/vec2.hpp>

#include "game/bake/BakedPicture.h"
#include "game/bake/RgbaImage.h"

namespace baker {

// Fills the triangle (pixel coordinates, y down, either winding) with the top-left rule, so triangles
// sharing an edge leave no gap and draw no pixel twice. Opaque colours overwrite; others blend over.
void FillTriangle(Image& target, glm::vec2 a, glm::vec2 b, glm::vec2 c, const uint8_t rgba[4]);

// Draws the picture centred in the rectangle (x, y, size, size) of `target`, its larger side filling it.
void DrawPicture(Image& target, const BakedPicture& picture, int x, int y, int size);

}  // namespace baker
