#pragma once
// Scene components that finish what a scene file cannot say: the backdrop's colours from the general
// settings (and its material), and the scene's sound manager with the clips made at build time. Put
// StageFromSettings before the camera's CameraGradientBackground: components are created in order, and the
// backdrop reads its fields when it is created.
#include "engine/core/Component.h"

namespace vantora_app {

class StageFromSettings : public engine::Component {
 public:
  void OnCreate() override;
  REFLECT(StageFromSettings)
};

class SceneSounds : public engine::Component {
 public:
  void OnCreate() override;
  REFLECT(SceneSounds)
};

}  // namespace vantora_app
