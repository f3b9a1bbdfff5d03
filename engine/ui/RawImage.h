#pragma once
// Draws a whole texture (or a render target, set in code) over the rect, `uvRect` (x, y, width, height in
// texture coordinates) choosing the part shown.
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  Vec4 uvRect{0, 0, 1, 1};
  REFLECT_DERIVED(RawImage, Graphic, texture, renderTexture, uvRect)

  void SetTexture(std::shared_ptr<Texture2D> t);
  void SetRenderTexture(std::shared_ptr<RenderTexture> t);

 protected:
  void Populate(UiGeometry& out, const Vec4& rect, const Color& c) override;
};

}  // namespace engine
