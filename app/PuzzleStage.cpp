#include "app/PuzzleStage.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/audio/SoundClipLoader.h"
#include "game/audio/SoundManager.h"

namespace vantora_app {
namespace {
const engine::Color kBackdropTop(0x7F / 255.f, 0xB3 / 255.f, 0xF5 / 255.f);
const engine::Color kBackdropBottom(0xF3 / 255.f, 0xE7 / 255.f, 0xFF / 255.f);
}  // namespace

void BuildPuzzleStage(engine::World& world) {
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Far enough back that a turned puzzle's depth scatter stays in front of the near plane.
  cameraObject->GetTransform().SetPosition({0, 0, -20});
  // Inactive while set up: the backdrop is built from its fields when the camera first becomes active.
  cameraObject->SetActive(false);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kPuzzleOrthographicSize;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 100.f;
  camera->backgroundColor = kBackdropBottom;
  auto* backdrop = cameraObject->AddComponent<Vantora::CameraGradientBackground>();
  backdrop->TopColor = kBackdropTop;
  backdrop->BottomColor = kBackdropBottom;
  backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
  cameraObject->SetActive(true);
  Vantora::SoundManager::CreateInScene(world, Vantora::SoundClipLoader::Load());
}

}  // namespace vantora_app
