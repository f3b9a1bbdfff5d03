#pragma once
// Pointer hits on the interface, for PointerInput: asked before the 3D scene's raycaster, so a button over
// the puzzle takes the press.
#include "engine/input/PointerRaycaster.h"

namespace engine {

class UIRaycaster : public PointerRaycaster {
 public:
  static constexpr int kOrder = -100;
  int Order() const override { return kOrder; }
  std::optional<PointerTarget> Raycast(World& world, const Vec2& screen) override;
};

}  // namespace engine
