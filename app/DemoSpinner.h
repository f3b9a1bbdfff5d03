#pragma once
// Turns its object while the pointer drags on it, and keeps turning slowly otherwise.
#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"

namespace vantora_app {

class DemoSpinner : public engine::Component, public engine::IDragHandler {
 public:
  float idleDegreesPerSecond = 20.f;
  float degreesPerPixel = 0.2f;
  REFLECT(DemoSpinner, idleDegreesPerSecond, degreesPerPixel)

  void OnUpdate() override;
  void OnDrag(engine::PointerEventData& event) override;
};

}  // namespace vantora_app
