#include "app/StartupScene.h"

#include <cmath>

#include "app/DemoSpinner.h"
#include "engine/core/World.h"
#include "engine/input/SphereCollider.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/CameraGradientBackground.h"

namespace vantora_app {
namespace {

std::shared_ptr<engine::Mesh> FanMesh(int triangles) {
  auto mesh = std::make_shared<engine::Mesh>("DemoFan");
  std::vector<engine::Vec3> v;
  std::vector<engine::Color> c;
  std::vector<uint32_t> idx;
  const float step = 6.2831853f / static_cast<float>(triangles);
  for (int i = 0; i < triangles; ++i) {
    const float a = step * static_cast<float>(i), b = a + step * 0.8f;
    const float depth = 0.3f * std::sin(3.f * a);
    v.push_back({0, 0, depth});
    v.push_back({2.f * std::cos(a), 2.f * std::sin(a), depth});
    v.push_back({2.f * std::cos(b), 2.f * std::sin(b), depth});
    const float t = static_cast<float>(i) / static_cast<float>(triangles);
    const engine::Color col(0.5f + 0.5f * std::cos(6.2831853f * t), 0.5f + 0.5f * std::cos(6.2831853f * (t + 0.33f)),
                            0.5f + 0.5f * std::cos(6.2831853f * (t + 0.67f)));
    for (int k = 0; k < 3; ++k) {
      c.push_back(col);
      idx.push_back(static_cast<uint32_t>(v.size() - 3 + k));
    }
  }
  mesh->SetVertices(std::move(v));
  mesh->SetColors(c);
  mesh->SetTriangles(std::move(idx));
  return mesh;
}

}  // namespace

void BuildStartupScene(engine::World& world, AppContext& /*context*/) {
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  // Inactive while set up: the backdrop is built from its fields when it first becomes active.
  cameraObject->SetActive(false);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(0.11f, 0.13f, 0.2f);
  // The backdrop quad is sized to an orthographic view.
  camera->orthographic = true;
  camera->orthographicSize = 4.f;
  auto* backdrop = cameraObject->AddComponent<Vantora::CameraGradientBackground>();
  backdrop->TopColor = engine::Color(0.09f, 0.11f, 0.22f);
  backdrop->BottomColor = engine::Color(0.36f, 0.27f, 0.45f);
  backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
  cameraObject->SetActive(true);

  engine::GameObject* demo = world.CreateObject("Demo");
  auto* filter = demo->AddComponent<engine::MeshFilter>();
  filter->mesh = FanMesh(48);
  auto* renderer = demo->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(engine::Material::Create("Unlit/VertexColor", "DemoFan"));
  demo->AddComponent<engine::SphereCollider>()->radius = 2.f;
  demo->AddComponent<DemoSpinner>();
  engine::Log::Info("vantora: demo scene ready");
}

}  // namespace vantora_app
