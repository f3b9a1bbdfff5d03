#pragma once
// The whole picture as one mesh, and its looks: wireframe, the reveal ("unframed") after a solve, the glare,
// and the greyscale of the hard difficulty on the shared piece material. The effect shaders measure progress
// from "_StartTime" on the clock of time since the scene was loaded.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Vantora {

class MeshEffectChanger : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> MeshFilter;
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  std::shared_ptr<engine::Material> wireframeMaterial;
  std::shared_ptr<engine::Material> unframedMaterial;
  std::shared_ptr<engine::Material> glareMaterial;
  std::shared_ptr<engine::Material> PolyPieceMaterial;
  engine::Ref<engine::GameObject> ParentGO;
  float WireframeDuration = 1.f;
  float EffectValue = 0.05f;
  float UnframedDuration = 1.f;
  float Speed = 1.f;
  engine::Vec2 Origin{0, 0};
  engine::Color HightlightColor = engine::Color::White();
  float Delta = 1.f;
  REFLECT(MeshEffectChanger, MeshFilter, MeshRenderer, wireframeMaterial, unframedMaterial, glareMaterial,
          PolyPieceMaterial, ParentGO, WireframeDuration, EffectValue, UnframedDuration, Speed, Origin, HightlightColor,
          Delta)

  void Init(std::shared_ptr<engine::Mesh> mesh, engine::GameObject* parentGO);
  // The reveal after a solve; with glareOnComplete the glare follows it.
  void SetUnframeEffect(bool glareOnComplete);
  void SetGlareEffect();
  void SetHardDifficulty(bool Set);

  // A copy of `mesh` with one vertex per triangle corner and the corners' barycentric coordinates in the UVs
  // ((1, 0), (0, 1), (0, 0)), from which the reveal's shader finds the triangles' edges.
  static std::shared_ptr<engine::Mesh> WithSeamCoordinates(const engine::Mesh& mesh);

  void OnCreate() override;

 private:
  void UnsetHardDifficulty() { SetHardDifficulty(false); }
  void ShowWholePicture();
  // The mesh holder shows the picture with seam coordinates (made once; the template's mesh is shared).
  void UseSeamCoordinates();
  float SceneTime() const;

  std::shared_ptr<engine::Mesh> seamMesh_;
};

}  // namespace Vantora
