#pragma once
// An element placed one way on a portrait screen and another on a landscape one: the template's own
// placement is the portrait one; the landscape placement is given here. Switches whenever the screen turns.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace Vantora {

class OrientationLayout : public engine::Component {
 public:
  engine::Vec2 LandscapeAnchorMin{0.5f, 0.5f};
  engine::Vec2 LandscapeAnchorMax{0.5f, 0.5f};
  engine::Vec2 LandscapePivot{0.5f, 0.5f};
  engine::Vec2 LandscapePosition{0.f, 0.f};
  engine::Vec2 LandscapeSize{100.f, 100.f};
  REFLECT(OrientationLayout, LandscapeAnchorMin, LandscapeAnchorMax, LandscapePivot, LandscapePosition, LandscapeSize)

  // A screen wider than high is landscape.
  static bool IsLandscape(int width, int height) { return width > height; }
  // Applies the placement for the current screen now (also done every frame while enabled).
  void Apply();
  bool ShowsLandscape() const { return landscape_; }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  struct Placement {
    engine::Vec2 anchorMin, anchorMax, pivot, position, size;
  };
  Placement portrait_{};
  bool landscape_ = false;
  bool recorded_ = false;
};

}  // namespace Vantora
