#pragma once
// Stands in for the main scene controller's first step until it exists: the cover the start-up left opaque
// fades away once the main scene is up.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace vantora_app {

class MainSceneCover : public engine::Component {
 public:
  void OnStart() override;

  REFLECT(MainSceneCover)

 private:
  engine::Routine Uncover();
};

}  // namespace vantora_app
