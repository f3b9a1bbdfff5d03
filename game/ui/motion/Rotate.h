#pragma once
// A decoration that turns its object about its own axes, Angle degrees per second.
#include "engine/core/Component.h"

namespace Vantora {

class Rotate : public engine::Component {
 public:
  engine::Vec3 Angle{0.f, 0.f, 10.f};
  REFLECT(Rotate, Angle)

  void OnUpdate() override;
};

}  // namespace Vantora
