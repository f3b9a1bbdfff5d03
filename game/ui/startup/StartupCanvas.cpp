/*
 * Assembles the start-up interface in code and returns its canvas. The camera and the canvas are
 * separate root objects, and FullScreen adds the canvas's three children from back to front:
 * backdrop, safe area, cover. That order matters, because the cover has to lie over the rest.
 */
#include "game/ui/startup/StartupCanvas.h"
#include "game/ui/startup/SkyTexture.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/ui/UIManager.h"
#include "game/ui/motion/LoaderBetween.h"
#include "game/ui/screen_fit/UISafeArea.h"

namespace Vantora {

namespace {

// Returns the rect, not the object, so callers reach the new object through GetGameObject() to add
// their own component.
engine::RectTransform& FullScreen(engine::World& world, const char* name, engine::Transform& parent) {
  auto* rect = world.CreateObject(name, &parent)->AddComponent<engine::RectTransform>();
  rect->Stretch();
  return *rect;
}
}  // namespace

engine::Canvas& StartupCanvas::Build(engine::World& world) {
  engine::GameObject* cam = world.CreateObject("Startup Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->backgroundColor = kSkyBottom;

  engine::GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->SetTag(UIManager::MAIN_CANVAS_TAG);
  canvasObject->AddComponent<engine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->fitShortSide = true;

  engine::RectTransform& sky = FullScreen(world, "Backdrop", canvasObject->GetTransform());
  auto* skyImage = sky.GetGameObject().AddComponent<engine::RawImage>();
  skyImage->SetTexture(MakeSkyTexture("StartupSky"));
  // The backdrop is only for show, so it must not catch pointer input.
  skyImage->raycastTarget = false;

  FullScreen(world, "SafeArea", canvasObject->GetTransform()).GetGameObject().AddComponent<UISafeArea>();

  engine::RectTransform& cover = FullScreen(world, "Cover", canvasObject->GetTransform());
  auto* coverImage = cover.GetGameObject().AddComponent<engine::UIImage>();
  // Fully clear at first, but already in the sky's bottom colour, so raising the alpha alone fades
  // to the backdrop's tint.
  coverImage->SetColor({kSkyBottom.r, kSkyBottom.g, kSkyBottom.b, 0.f});
  auto* loader = cover.GetGameObject().AddComponent<LoaderBetween>();
  loader->LoaderBcgrImage = coverImage;
  // Switched off only once the image and the loader are in place and linked.
  cover.GetGameObject().SetActive(false);
  return *canvas;
}

}  // namespace Vantora
