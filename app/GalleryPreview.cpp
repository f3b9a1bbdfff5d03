/*
 * Replaces the main scene's controller with a gallery screen made from a UI template.
 * ConvertMainScene swaps the objects, and OnStart later places a copy of the template under the
 * safe area, publishes its menu through UIManager and fills it. Each lookup that fails logs an
 * error and ends the set-up there.
 */
#include "app/GalleryPreview.h"

#include "game/flow/MainSceneController.h"
#include "engine/log/Log.h"
#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"
#include "game/ui/MenuUI.h"
#include "game/ui/NextPuzzleAnimator.h"
#include "game/ui/UIManager.h"

namespace vantora_app {

void GalleryPreview::ConvertMainScene(engine::World& world) {
  // The controllers' whole objects are destroyed at once, so they are gone before the preview
  // object is created.
  for (Vantora::MainSceneController* c : world.FindObjectsOfType<Vantora::MainSceneController>(true))
    world.DestroyImmediate(c->Owner());
  world.CreateObject("GalleryPreview")->AddComponent<GalleryPreview>();
}

void GalleryPreview::OnStart() {
  Vantora::UIManager* ui = Vantora::UIManager::Exist() ? Vantora::UIManager::Instance() : nullptr;
  engine::GameObject* safeArea = ui ? ui->SafeArea() : nullptr;
  if (!safeArea || !Vantora::AssetsManager::Exist()) {
    engine::Log::Error("gallery-preview: no interface manager or asset manager in the main scene");
    return;
  }
  std::shared_ptr<engine::ObjectTemplate> screen = Vantora::AssetsManager::Instance()->GetGeneralUIPrefab(kTemplate);
  if (!screen || !screen->Root()) {
    engine::Log::Error(std::string("gallery-preview: general_ui has no template ") + kTemplate);
    return;
  }
  engine::GameObject* copy = GetWorld()->Instantiate(*screen->Root(), &safeArea->GetTransform());
  copy->GetTransform().SetAsFirstSibling();
  auto* menu = copy->GetComponent<Vantora::MenuUI>();
  if (!menu) {
    engine::Log::Error(std::string("gallery-preview: ") + kTemplate + " carries no MenuUI");
    return;
  }
  // Set before Init, so code that looks up the menu through UIManager during Init finds this one.
  ui->MenuUI = menu;
  menu->Init([](const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, Vantora::PuzzleButtonView*) {
    engine::Log::Info("gallery-preview: tapped " + puzzle.packUID + "/" + puzzle.puzzleUID);
  });
  // The next puzzle carries the highlight, as the main scene will show it.
  if (Vantora::Game::Exist())
    if (auto next = Vantora::Game::Instance()->GetNextNotSolvedPuzzle(nullptr, false, false, true))
      GetGameObject().AddComponent<Vantora::NextPuzzleAnimator>()->SetNewActive(menu->GetNextPuzzleButtonView(*next));
  engine::Log::Info("gallery-preview: ready");
}

}  // namespace vantora_app
