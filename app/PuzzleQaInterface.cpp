/*
 * Puts the game's in-puzzle screen over a single puzzle that runs without the gallery. Build sets
 * up the canvas, fonts, locale, UI manager and ads by hand, then copies the screen from the
 * interface bundle; Attach then ties that one screen to a puzzle's events and is called again for
 * each new puzzle. Leaving goes through QaMainScene, whose restart callback the caller fills in
 * after Build.
 */
#include "app/PuzzleQaInterface.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/Ads.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/core/Game.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/HouseVideoAdProvider.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/Shardgram.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/house_video/HouseVideoScreen.h"
#include "game/ui/panels/AdsPanelHooks.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"
#include "game/ui/screen_fit/UISafeArea.h"

namespace vantora_app {
namespace {

constexpr const char* kGeneralUI = "general_ui";
constexpr const char* kOverlay = "PuzzleUI";

// Holds the interface bundle for the run: the copies' sprites and fonts come from it.
class QaInterfaceAssets : public engine::Component {
 public:
  // Shared ownership: the bundle lives at least as long as the UIManager object this component
  // sits on.
  std::shared_ptr<engine::AssetBundle> bundle;
  REFLECT(QaInterfaceAssets)
};

}  // namespace

// Hides the screen before restart runs, because restart may replace the puzzle and attach the new
// one to this same screen. With no UIManager, no screen or no callback, the matching step is
// skipped.
void QaMainScene::GoToMenu() {
  Vantora::UIManager* ui = Vantora::UIManager::Exist() ? Vantora::UIManager::Instance() : nullptr;
  if (auto* screen = ui ? dynamic_cast<Vantora::PuzzleUI*>(ui->PuzzleUI.Get()) : nullptr) screen->Hide();
  engine::Log::Info("vantora: left the puzzle; the QA entry plays it again");
  if (restart) restart();
}

// Returns null when the screen cannot be made, and the puzzle then plays on without it. If the
// template is missing, this happens before any object is created; if the copy lacks its PuzzleUI
// component, the canvas and managers stay but MainScene is never set, so the caller finds no scene
// to give a restart callback.
Vantora::PuzzleUI* PuzzleQaInterface::Build(engine::World& world, Vantora::Game& game,
                                            Vantora::HouseVideoAdProvider* video) {
  Vantora::RegisterGameUIComponents();
  std::shared_ptr<engine::AssetBundle> bundle =
      engine::AssetBundle::LoadFromFile(Vantora::PackagedAssetsFolder::PathOf(kGeneralUI));
  std::shared_ptr<engine::ObjectTemplate> overlay =
      bundle ? bundle->LoadAsset<engine::ObjectTemplate>(kOverlay) : nullptr;
  // Past this check the bundle is known to be non-null too, since the template came out of it; the
  // code below uses it untested.
  if (!overlay || !overlay->Root()) {
    engine::Log::Error("vantora: no \"PuzzleUI\" template in \"general_ui\"; the puzzle plays without its screen");
    return nullptr;
  }

  // The house video's pictures and sprites come through the asset manager, as in the game.
  Vantora::AssetsManager* assets = Vantora::AssetsManager::Exist()
                                       ? Vantora::AssetsManager::Instance()
                                       : world.CreateObject("AssetsManager")->AddComponent<Vantora::AssetsManager>();
  // An AssetsManager may already be there from fetching a server pack, with this bundle loaded, so
  // it is added only when absent.
  if (!assets->HasAssetBundleDownloaded(kGeneralUI)) assets->AddNewBundle(kGeneralUI, bundle);

  engine::GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->SetTag(Vantora::UIManager::MAIN_CANVAS_TAG);
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>()->fitShortSide = true;
  // Sits between the canvas and the screen: the copy made below becomes its child, which keeps the
  // screen within the safe area.
  engine::GameObject* safeArea = world.CreateObject("SafeArea", &canvasObject->GetTransform());
  safeArea->AddComponent<engine::RectTransform>()->Stretch();
  safeArea->AddComponent<Vantora::UISafeArea>();
  engine::UISystem& interface = engine::UISystem::Of(world);
  interface.Fonts().SetDefaultFont(bundle->LoadAsset<engine::FontAsset>("font_main"));
  // The emoji face has a bundle of its own; a build without it draws only the main face's characters.
  if (auto emoji = engine::AssetBundle::LoadFromFile(
          Vantora::PackagedAssetsFolder::PathOf(Vantora::StreamingAssetsHandler::EMOJI_FONT_BUNDLE)))
    interface.Fonts().AddFallback(emoji->LoadAsset<engine::FontAsset>(Vantora::StreamingAssetsHandler::EMOJI_FONT));

  Vantora::LocaleManager::AddToStartupScene(world, game);
  // The entry's Game is disabled and never runs its start-up, so the hooks are called by hand,
  // here for the locale and further down for the ads.
  if (game.Hooks.initializeLocale) game.Hooks.initializeLocale();

  auto* ui = world.CreateObject("UIManager")->AddComponent<Vantora::UIManager>();
  ui->SetPrefabSource([bundle](const std::string& name) { return bundle->LoadAsset<engine::ObjectTemplate>(name); });
  ui->Owner()->AddComponent<QaInterfaceAssets>()->bundle = bundle;

  Vantora::Ads& ads = Vantora::Ads::AddToStartupScene(world, game, nullptr);
  if (game.Hooks.initAds) game.Hooks.initAds();
  Vantora::InstallAdsPanelHooks(ads);
  if (video) game.Owner()->AddComponent<Vantora::HouseVideoScreen>()->Attach(*video);

  engine::GameObject* copy = world.Instantiate(*overlay->Root(), &safeArea->GetTransform());
  auto* screen = copy->GetComponent<Vantora::PuzzleUI>();
  if (!screen) {
    engine::Log::Error("vantora: the \"PuzzleUI\" template carries no PuzzleUI");
    world.Destroy(copy);
    return nullptr;
  }
  screen->Init();
  ui->PuzzleUI = screen;
  ui->MainScene = world.CreateObject("QaMainScene")->AddComponent<QaMainScene>();
  // Installed once the manager knows both the screen and the main scene.
  Vantora::UIManager::InstallPuzzleScreenHook(game);
  return screen;
}

// The handlers belong to one puzzle, so a restarted puzzle needs its own call, while the screen is
// reused.
void PuzzleQaInterface::Attach(Vantora::PuzzleUI& screen, Vantora::Shardgram& puzzle) {
  // The handlers hold this reference instead of the screen itself and ask it each time; once the
  // screen is gone it gives null and they do nothing.
  engine::Ref<Vantora::PuzzleUI> ref(&screen);
  if (Vantora::DragAndRotate* drag = puzzle.DragAndRotate()) {
    drag->OnFirstDragEvent.Add(
        [ref] {
          if (Vantora::PuzzleUI* s = ref.Get()) s->StartDrag();
        },
        &puzzle);
  }
  // Solving is handled in two stages: the controls go away at once, and the result waits for the
  // solve end event. A fast solve at difficulty 2 gives HideUI, then ShowResult(true), then a
  // celebration for difficulty 2.
  puzzle.EventOnPuzzleSolve.Add(
      [ref](const auto&, bool, uint8_t) {
        if (Vantora::PuzzleUI* s = ref.Get()) s->HideUI();
      },
      &puzzle);
  puzzle.EventOnPuzzleSolveEnd.Add(
      [ref](const auto&, bool fast, uint8_t difficulty) {
        Vantora::PuzzleUI* s = ref.Get();
        if (!s) return;
        s->ShowResult(fast);
        // A puzzle played on its own has no pack progress to show: its stars only.
        if (Vantora::ResultPanel* panel = s->ResultPanel.Get())
          panel->Celebrate(Vantora::ResultCelebration::For(difficulty, nullptr, nullptr));
      },
      &puzzle);
}

}  // namespace vantora_app
