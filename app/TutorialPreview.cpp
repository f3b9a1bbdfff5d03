/*
 * Replaces the main scene's builder with one that builds the scene file, removes the roots that
 * would start play and adds a runner. On its start the runner puts a copy of the tutorial template
 * under the safe area and then starts a routine that hides the cover, so the screen is in place
 * before it is seen. The runner uses AssetsManager and UIManager directly through Instance(), so
 * both must exist when the scene starts.
 */
#include "app/TutorialPreview.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/assets/AssetsManager.h"
#include "game/content/Constants.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/TutorialStartScreen.h"
#include "game/ui/UIManager.h"

namespace vantora_app {

namespace {

constexpr const char* kTemplate = "TutorialStartScreen";
// Roots of the scene file that would start puzzles or a tutorial of their own.
constexpr const char* kLeftOut[] = {"NextPuzzlePlayer", "MainSceneController"};

// Puts the tutorial screen under the safe area on the main scene's first frame, then takes the cover away
// (the scene starts covered, and nothing else of it is left to uncover it).
class TutorialPreviewRunner : public engine::Component {
 public:
  REFLECT(TutorialPreviewRunner)

  void OnStart() override {
    Place();
    // Runs even when Place gave up, so "uncovered" in the log does not mean that the screen is
    // there; "ready" does.
    StartRoutine(Uncover());
  }

 private:
  static engine::Routine Uncover() {
    Vantora::LoaderBetween* cover = Vantora::UIManager::Instance()->Loader();
    if (cover) co_await cover->Hide();
    engine::Log::Info("tutorial-preview: uncovered");
  }

  void Place() {
    std::shared_ptr<engine::ObjectTemplate> prefab = Vantora::AssetsManager::Instance()->GetGeneralUIPrefab(kTemplate);
    engine::GameObject* safeArea = Vantora::UIManager::Instance()->SafeArea();
    if (!prefab || !prefab->Root() || !safeArea) {
      engine::Log::Error("tutorial-preview: no \"TutorialStartScreen\" template or no safe area");
      return;
    }
    engine::GameObject* copy = GetWorld()->Instantiate(*prefab->Root(), &safeArea->GetTransform());
    auto* screen = copy->GetComponent<Vantora::TutorialStartScreen>();
    if (!screen) {
      engine::Log::Error("tutorial-preview: the template carries no TutorialStartScreen");
      return;
    }
    screen->OnTutorialCompleteAction.Add(
        [](Vantora::TutorialStartScreen&) { engine::Log::Info("tutorial-preview: tutorial complete"); }, this);
    engine::Log::Info("tutorial-preview: ready");
  }
};

}  // namespace

void RegisterTutorialPreviewScene(engine::World& world, const AppContext& context) {
  Vantora::RegisterFlowComponents();
  engine::ComponentRegistry::Get().RegisterIfAbsent<TutorialPreviewRunner>();
  std::optional<std::string> text =
      context.resources ? context.resources->LoadText("scenes/Main.scene.json") : std::nullopt;
  std::shared_ptr<engine::SceneAsset> scene =
      text ? engine::SceneAsset::ReadText(*text, "scenes/Main.scene.json", nullptr, nullptr) : nullptr;
  // Returning here leaves the main scene as BuildStartupScene registered it, so the usual scene
  // runs instead of the preview.
  if (!scene) {
    engine::Log::Error("tutorial-preview: the main scene file does not read");
    return;
  }
  // The capture shares ownership of the scene asset, which keeps it alive until the world runs
  // this builder.
  world.RegisterScene(Vantora::Constants::MAIN_SCENE, [scene](engine::World& w) {
    scene->BuildInto(w);
    for (const char* name : kLeftOut) {
      // Either root may be absent from the file. Those found are destroyed at once, inside the
      // builder, so they are gone before the runner is added.
      if (engine::GameObject* root = w.FindByPath(name)) w.DestroyImmediate(root);
    }
    w.CreateObject("TutorialPreview")->AddComponent<TutorialPreviewRunner>();
  });
}

}  // namespace vantora_app
