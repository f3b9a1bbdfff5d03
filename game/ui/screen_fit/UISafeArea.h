#pragma once
// Keeps its full-screen object inside the screen's safe area (clear of notches and rounded corners) by rewriting
// its anchors whenever the platform's safe area changes; every panel lives under this object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Vantora {

class UISafeArea : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> Panel;
  // x, y, width, height in screen pixels; (0, 0, 0, 0) until the first apply.
  engine::Vec4 LastSafeArea{0, 0, 0, 0};
  bool ConformX = true;
  bool ConformY = true;
  REFLECT(UISafeArea, Panel, LastSafeArea, ConformX, ConformY)

  void OnCreate() override;
  void OnUpdate() override;

  void Refresh();
  // The anchors for safe area `r` on a screen of `screenSize` pixels, as Apply sets them: min, then max.
  static std::pair<engine::Vec2, engine::Vec2> AnchorsFor(engine::Vec4 r, const engine::Vec2& screenSize, bool conformX,
                                                          bool conformY);

 private:
  void ApplySafeArea(const engine::Vec4& r);
};

}  // namespace Vantora
