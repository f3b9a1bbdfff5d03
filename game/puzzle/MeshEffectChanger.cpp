/*
 * Switches the whole-picture mesh between materials and starts their effects by writing the start
 * time and parameters into them. Showing the picture hides the pieces object kept in ParentGO. The
 * unframe effect also schedules what follows it after UnframedDuration: the glare, if asked for,
 * and the end of the greyscale.
 */
#include "game/puzzle/MeshEffectChanger.h"

#include "engine/core/World.h"

namespace Vantora {

void MeshEffectChanger::OnCreate() {
  // An object assigned beforehand is kept; otherwise the first child of this object's parent is
  // taken as the pieces. Init later replaces either.
  if (ParentGO) return;
  engine::Transform* parent = GetTransform().Parent();
  if (parent && parent->ChildCount() > 0) ParentGO = parent->ChildObject(0);
}

void MeshEffectChanger::Init(std::shared_ptr<engine::Mesh> mesh, engine::GameObject* parentGO) {
  if (MeshFilter) MeshFilter->mesh = std::move(mesh);
  // The renderer gets a copy, so changes made to that material leave wireframeMaterial as it was.
  if (MeshRenderer && wireframeMaterial) MeshRenderer->SetSharedMaterial(engine::Material::CopyOf(*wireframeMaterial));
  ParentGO = parentGO;
}

float MeshEffectChanger::SceneTime() const {
  const engine::World* world = GetWorld();
  return world ? world->GetTime().TimeSinceSceneLoad() : 0.f;
}

void MeshEffectChanger::ShowWholePicture() {
  GetGameObject().SetActive(true);
  if (engine::GameObject* pieces = ParentGO.Get()) pieces->SetActive(false);
}

void MeshEffectChanger::SetUnframeEffect(bool glareOnComplete) {
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(unframedMaterial);
  if (!wireframeMaterial || !unframedMaterial) return;
  ShowWholePicture();
  // The start is stamped on the same clock the shader reads, so the effect begins at zero progress
  // now.
  unframedMaterial->SetFloat("_StartTime", SceneTime());
  unframedMaterial->SetFloat("_Duration", UnframedDuration);
  if (glareOnComplete) Invoke(UnframedDuration, [this] { SetGlareEffect(); });
  // The greyscale lasts through the reveal and is cleared when it ends.
  Invoke(UnframedDuration, [this] { UnsetHardDifficulty(); });
}

void MeshEffectChanger::SetGlareEffect() {
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(glareMaterial);
  if (!glareMaterial) return;
  ShowWholePicture();
  glareMaterial->SetFloat("_StartTime", SceneTime());
  glareMaterial->SetFloat("_Speed", Speed);
  glareMaterial->SetFloat("_OriginX", Origin.x);
  glareMaterial->SetFloat("_OriginY", Origin.y);
  glareMaterial->SetColor("_HightlightColor", HightlightColor);
  glareMaterial->SetFloat("_Delta", Delta);
}

void MeshEffectChanger::SetHardDifficulty(bool Set) {
  // The piece material is shared, so one write changes every piece that uses it. Without it the
  // unframed material is left alone too.
  if (!PolyPieceMaterial) return;
  const float grey = Set ? 1.f : 0.f;
  PolyPieceMaterial->SetFloat("_IsGreyScale", grey);
  if (unframedMaterial) unframedMaterial->SetFloat("_IsGreyScale", grey);
}

}  // namespace Vantora
