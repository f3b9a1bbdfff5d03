#pragma once
// Gives the camera on the same object a vertical two-colour backdrop: a quad just inside the far plane,
// a child of the camera, top edge TopColor and bottom edge BottomColor blended through vertex colours.
// Built once at creation; later changes of the fields or of the camera leave it as it is.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace Vantora {

class CameraGradientBackground : public engine::Component {
 public:
  engine::Color TopColor{0, 0, 1, 1};
  engine::Color BottomColor{1, 1, 1, 1};
  int GradientLayer = 7;
  std::shared_ptr<engine::Material> Mat;
  REFLECT(CameraGradientBackground, TopColor, BottomColor, GradientLayer, Mat)

  void OnCreate() override;

  // The quad's object once built.
  engine::GameObject* Plane() const { return plane_.Get(); }

 private:
  engine::Ref<engine::GameObject> plane_;
};

}  // namespace Vantora
