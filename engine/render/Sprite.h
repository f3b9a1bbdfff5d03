#pragma once
// A region of a texture drawn by the interface: an atlas cell with optional 9-slice borders.
// Sprites share their atlas texture; a sprite never owns pixels of its own.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  // Pixels of `texture`, origin bottom-left (the texture's rows run bottom up): x, y, width, height.
  Vec4 rect{0, 0, 0, 0};
  // 9-slice insets in pixels: left, bottom, right, top. All zero draws the region stretched.
  Vec4 border{0, 0, 0, 0};
  // Texture pixels per reference-resolution unit when an image takes its native size.
  float pixelsPerUnit = 1.f;

  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  // The region in texture coordinates (0..1): u0, v0, u1, v1.
  Vec4 Uv() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
  }
};

}  // namespace engine
