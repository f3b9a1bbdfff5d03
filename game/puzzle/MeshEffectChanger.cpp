/*
 * Shows the whole picture in place of its pieces and plays effects on it by swapping the
 * renderer's material and setting shader values. SetUnframeEffect comes first and schedules
 * SetGlareEffect, if asked for, and UnsetHardDifficulty for when its duration is over. Both
 * effects take their start from SceneTime and hide the pieces through ParentGO, which Init or
 * OnCreate sets.
 */
#include "game/puzzle/MeshEffectChanger.h"

#include "engine/core/World.h"

namespace Vantora {

void MeshEffectChanger::OnCreate() {
  // A ParentGO that is already set wins; the first child of this object's parent is only the
  // fallback.
  if (ParentGO) return;
  engine::Transform* parent = GetTransform().Parent();
  if (parent && parent->ChildCount() > 0) ParentGO = parent->ChildObject(0);
}

void MeshEffectChanger::Init(std::shared_ptr<engine::Mesh> mesh, engine::GameObject* parentGO) {
  if (MeshFilter) MeshFilter->mesh = std::move(mesh);
  // The renderer gets a copy, so changes made to it do not reach wireframeMaterial itself.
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

// Gives each triangle three vertices of its own, with the coordinates (1,0), (0,1) and (0,0), so
// that a shader can tell how near a point is to an edge. A shared vertex could not hold a
// different corner for each triangle: a quad of 4 vertices and 6 indices becomes 6 vertices. The
// source's own texture coordinates are not carried over.
std::shared_ptr<engine::Mesh> MeshEffectChanger::WithSeamCoordinates(const engine::Mesh& mesh) {
  auto out = std::make_shared<engine::Mesh>(mesh.name);
  const std::vector<engine::Vec3>& positions = mesh.Vertices();
  const std::vector<engine::Color32>& colors = mesh.Colors32();
  const std::vector<uint32_t>& triangles = mesh.Triangles();
  // Colours are copied only when there is one per vertex; otherwise colors[at] could read past the
  // end.
  const bool coloured = colors.size() == positions.size();
  std::vector<engine::Vec3> v;
  std::vector<engine::Color32> c;
  std::vector<engine::Vec2> uv;
  std::vector<uint32_t> indices;
  v.reserve(triangles.size());
  uv.reserve(triangles.size());
  indices.reserve(triangles.size());
  static constexpr engine::Vec2 kCorners[3] = {{1.f, 0.f}, {0.f, 1.f}, {0.f, 0.f}};
  for (size_t i = 0; i < triangles.size(); ++i) {
    const uint32_t at = triangles[i];
    if (at >= positions.size()) return out;  // a mesh that does not draw stays empty
    v.push_back(positions[at]);
    if (coloured) c.push_back(colors[at]);
    uv.push_back(kCorners[i % 3]);
    indices.push_back(static_cast<uint32_t>(i));
  }
  out->SetVertices(std::move(v));
  out->SetTriangles(std::move(indices));
  if (coloured) out->SetColors32(std::move(c));
  out->SetUVs(std::move(uv));
  return out;
}

void MeshEffectChanger::UseSeamCoordinates() {
  engine::MeshFilter* filter = MeshFilter.Get();
  // The mesh made here is remembered, so a repeated effect does not convert it again, while a new
  // mesh from Init is converted.
  if (!filter || !filter->mesh || seamMesh_ == filter->mesh) return;
  seamMesh_ = WithSeamCoordinates(*filter->mesh);
  filter->mesh = seamMesh_;
}

void MeshEffectChanger::SetUnframeEffect(bool glareOnComplete) {
  if (MeshRenderer) MeshRenderer->SetSharedMaterial(unframedMaterial);
  if (!wireframeMaterial || !unframedMaterial) return;
  UseSeamCoordinates();
  ShowWholePicture();
  unframedMaterial->SetFloat("_StartTime", SceneTime());
  unframedMaterial->SetFloat("_Duration", UnframedDuration);
  // Waits the full duration because SetGlareEffect replaces the material that the unframing is
  // drawn with.
  if (glareOnComplete) Invoke(UnframedDuration, [this] { SetGlareEffect(); });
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

// Sets pieces and whole picture alike, so the grey does not change when one takes the other's
// place. Without PolyPieceMaterial neither is touched.
void MeshEffectChanger::SetHardDifficulty(bool Set) {
  if (!PolyPieceMaterial) return;
  const float grey = Set ? 1.f : 0.f;
  PolyPieceMaterial->SetFloat("_IsGreyScale", grey);
  if (unframedMaterial) unframedMaterial->SetFloat("_IsGreyScale", grey);
}

}  // namespace Vantora
