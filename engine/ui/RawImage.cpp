/*
 * Emits one tinted quad over the rect.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture2D> t) {
  texture = std::move(t);
  MarkDirty();
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> t) {
  renderTexture = std::move(t);
  MarkDirty();
}

void RawImage::Populate(UiGeometry& out, const Vec4& rect, const Color& c) {
  UiDrawState state;
  state.texture = texture.get();
  state.renderTexture = renderTexture.get();
  state.material = material.get();
  // Both rects are turned from origin and size into opposite corners: a uvRect of (0.5, 0, 0.5, 1)
  // spans (0.5, 0) to (1, 1), the right half of the texture.
  UiGeometry::AddQuad(out.Part(state), {rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}, {uvRect.x, uvRect.y},
                      {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, ToColor32(c));
}

}  // namespace engine
