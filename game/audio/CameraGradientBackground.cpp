/*
 * Builds a four-corner mesh from the camera's orthographic size and aspect, colours its corners
 * and hangs it under the camera with its own copy of the material.
 */
#include "game/audio/CameraGradientBackground.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Vantora {

using engine::Vec3;

void CameraGradientBackground::OnCreate() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("[ERROR] CameraGradientBackground must be attached to the Camera!");
    return;
  }
  GradientLayer = std::clamp(GradientLayer, 0, 31);

  // Both values are half extents: size 5 and aspect 1.6 give corners at x ±8 and y ±5, and the x
  // scale of 2 below widens the quad to ±16.
  const float h = camera->orthographicSize;
  const float w = h * camera->Aspect();
  auto mesh = std::make_shared<engine::Mesh>("Gradient Plane");
  mesh->SetVertices({{-w, h, 1}, {w, h, 1}, {-w, -h, 1}, {w, -h, 1}});
  mesh->SetTriangles({0, 1, 2, 1, 3, 2});
  mesh->SetColors({TopColor, TopColor, BottomColor, BottomColor});

  engine::GameObject* plane = GetWorld()->CreateObject("Gradient Plane");
  plane->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* renderer = plane->AddComponent<engine::MeshRenderer>();
  if (Mat) {
    renderer->sharedMaterial = engine::Material::CopyOf(*Mat);
  } else {
    engine::Log::Error("CameraGradientBackground: no material set; the backdrop draws with the default one");
  }
  plane->SetLayer(GradientLayer);

  engine::Transform& t = plane->GetTransform();
  t.SetParent(&GetTransform(), false);
  // The vertices themselves sit at z 1, so a far plane at 100 puts the quad at 98 + 1 = 99.
  t.SetLocalPosition({0, 0, camera->farClipPlane - 2.f});
  t.SetLocalScale({2, 1, 1});
  plane_ = plane;
}

}  // namespace Vantora
