#pragma once
// Draws a sprite (a region of an atlas) or, without one, a plain colour; tinted by `color`.
//   Simple: the region stretched over the rect (or fitted inside it with preserveAspect).
//   Sliced: 9-slice by the sprite's borders, corners kept at their size (pixelsPerUnitMultiplier scales them).
//   Filled: a part of the region, `fillAmount` of the rect from `fillOrigin` (0 left/bottom, 1 right/top).
// Its preferred size for layout groups is the sprite's native size.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class UIImage : public Graphic, public ILayoutElement {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  float pixelsPerUnitMultiplier = 1.f;
  REFLECT_DERIVED(UIImage, Graphic, sprite, type, preserveAspect, fillCenter, fillMethod, fillOrigin, fillAmount,
                  pixelsPerUnitMultiplier)

  void SetSprite(std::shared_ptr<Sprite> s);
  void SetType(ImageType t);
  void SetFillAmount(float amount);

  float PreferredSize(int axis) const override;

 protected:
  void Populate(UiGeometry& out, const Vec4& rect, const Color& c) override;
};

}  // namespace engine
