/*
 * Emits the quads of a sprite or plain colour into a single part keyed by texture and material.
 * Populate first fits the rect to the sprite's aspect when asked, then either cuts it into up to
 * nine quads or emits one, cropped when the type is Filled. The setters skip unchanged values, and
 * only a new sprite marks the layout, because PreferredSize depends on the sprite alone.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>

namespace engine {

void UIImage::SetSprite(std::shared_ptr<Sprite> s) {
  if (sprite == s) return;
  sprite = std::move(s);
  MarkLayoutDirty();
}

void UIImage::SetType(ImageType t) {
  if (type == t) return;
  type = t;
  MarkDirty();
}

void UIImage::SetFillAmount(float amount) {
  // Clamped before the comparison, so asking for 1.5 on a full image changes nothing.
  amount = std::clamp(amount, 0.f, 1.f);
  if (fillAmount == amount) return;
  fillAmount = amount;
  MarkDirty();
}

float UIImage::PreferredSize(int axis) const {
  if (!sprite) return -1.f;
  const float ppu = std::max(1e-4f, sprite->pixelsPerUnit);
  return (axis == 0 ? sprite->rect.z : sprite->rect.w) / ppu;
}

void UIImage::Populate(UiGeometry& out, const Vec4& rect, const Color& c) {
  UiDrawState state;
  state.texture = sprite ? sprite->texture.get() : nullptr;
  state.material = material.get();
  UiGeometryPart& part = out.Part(state);
  const Color32 col = ToColor32(c);
  Vec2 min(rect.x, rect.y), max(rect.x + rect.z, rect.y + rect.w);
  const Vec4 uv = sprite ? sprite->Uv() : Vec4(0, 0, 1, 1);

  if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0 && type != ImageType::Sliced) {
    // A 200 by 100 sprite has aspect 2; in a 300 by 100 rect it is fitted to 200 by 100 and
    // centred with 50 free on each side.
    const float aspect = sprite->rect.z / sprite->rect.w;
    const Vec2 size = max - min;
    Vec2 fit = size;
    if (size.x / std::max(1e-4f, size.y) > aspect) {
      fit.x = size.y * aspect;
    } else {
      fit.y = size.x / aspect;
    }
    min += (size - fit) * 0.5f;
    max = min + fit;
  }

  if (type == ImageType::Sliced && sprite && sprite->HasBorder()) {
    const float ppu = std::max(1e-4f, sprite->pixelsPerUnit * pixelsPerUnitMultiplier);
    Vec4 b = sprite->border / ppu;  // left, bottom, right, top in element units
    const Vec2 size = max - min;
    // Borders wider than the rect shrink together, so the corners meet instead of overlapping.
    const float sx = b.x + b.z > size.x && b.x + b.z > 0 ? size.x / (b.x + b.z) : 1.f;
    const float sy = b.y + b.w > size.y && b.y + b.w > 0 ? size.y / (b.y + b.w) : 1.f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const float tw = sprite->texture ? static_cast<float>(std::max(1, sprite->texture->Width())) : 1.f;
    const float th = sprite->texture ? static_cast<float>(std::max(1, sprite->texture->Height())) : 1.f;
    const float xs[4] = {min.x, min.x + b.x, max.x - b.z, max.x};
    const float ys[4] = {min.y, min.y + b.y, max.y - b.w, max.y};
    // Texture coordinates use the unscaled border in texels, so a shrunken corner still shows the
    // whole corner of the sprite.
    const float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + sprite->border.y / th, uv.w - sprite->border.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        // Squeezed borders leave no middle: two borders of 60 in a width of 90 become 45 each, and
        // the centre column is skipped.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        UiGeometry::AddQuad(part, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, col);
      }
    return;
  }

  Vec2 uvMin(uv.x, uv.y), uvMax(uv.z, uv.w);
  if (type == ImageType::Filled) {
    // Clamped again because the field can be written without the setter.
    const float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    const int a = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) {
      max[a] = min[a] + (max[a] - min[a]) * f;
      uvMax[a] = uvMin[a] + (uvMax[a] - uvMin[a]) * f;
    } else {
      // Position and texture coordinates are cut by the same fraction, which crops the sprite
      // instead of squeezing it. At 0.25 from the far end of a 200 wide rect, the last 50 units
      // remain.
      min[a] = max[a] - (max[a] - min[a]) * f;
      uvMin[a] = uvMax[a] - (uvMax[a] - uvMin[a]) * f;
    }
  }
  UiGeometry::AddQuad(part, min, max, uvMin, uvMax, col);
}

}  // namespace engine
