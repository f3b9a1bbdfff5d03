/*
 * Creates panels from interface templates, stacks the open ones and takes them down again. A Show
 * method usually copies a template through CreatePanel, gives the panel a close handler in Init
 * and passes it to Open, which appends it to Panels. The handler leads back to OnPanelClose: a
 * pop-up is destroyed at once, while a full panel goes under the loader cover and ShowLastPanel
 * then brings back what lay beneath. AddToStartupScene connects Game's hooks to whichever manager
 * exists when they are called.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/assets/FontAsset.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/UISystem.h"
#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/gallery/IMenuUI.h"
#include "game/ui/panels/ChooseDifficultyPanel.h"
#include "game/ui/panels/IDownloadPanel.h"
#include "game/ui/panels/IWaitForAdPanel.h"
#include "game/ui/panels/InfoPanel.h"
#include "game/ui/panels/LanguageListPanel.h"
#include "game/ui/panels/SettingsPanel.h"
#include "game/ui/panels/TermsPanel.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"
#include "game/ui/screen_fit/UISafeArea.h"
#include "game/ui/startup/StartupCanvas.h"

namespace Vantora {

namespace {
constexpr const char* kGeneralUI = "general_ui";
}

void UIManager::Init() {
  AManager<UIManager>::Init();
  // Called for its side effect: it fills _mainCanvas and _safeArea, and SafeArea can only search
  // under a canvas that is already cached.
  MainCanvas();
  Panels.clear();
}

engine::Canvas* UIManager::MainCanvas() {
  // The cached canvas serves as long as it is alive; once it is destroyed or reset, the tag search
  // below runs again.
  if (engine::Canvas* canvas = _mainCanvas.Get()) return canvas;
  engine::World* world = GetWorld() ? GetWorld() : engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* tagged = world->FindWithTag(MAIN_CANVAS_TAG);
  _mainCanvas = tagged ? tagged->GetComponent<engine::Canvas>() : nullptr;
  if (engine::Canvas* canvas = _mainCanvas.Get()) {
    auto* safe = canvas->GetGameObject().GetComponentInChildren<UISafeArea>(true);
    _safeArea = safe ? &safe->GetGameObject() : nullptr;
  }
  return _mainCanvas.Get();
}

// Searches only under the cached canvas and never looks for a canvas itself. After
// ResetCanvasAndSafeArea it returns null until MainCanvas has run again.
engine::GameObject* UIManager::SafeArea() {
  if (!_safeArea && _mainCanvas) {
    auto* safe = _mainCanvas->GetGameObject().GetComponentInChildren<UISafeArea>(true);
    _safeArea = safe ? &safe->GetGameObject() : nullptr;
  }
  return _safeArea.Get();
}

// Inside the class the field LoaderBetween hides the type of the same name, so the type has to be
// written with its namespace.
Vantora::LoaderBetween* UIManager::Loader() {
  if (!LoaderBetween) {
    if (engine::Canvas* canvas = MainCanvas())
      LoaderBetween = canvas->GetGameObject().GetComponentInChildren<Vantora::LoaderBetween>(true);
  }
  return LoaderBetween.Get();
}

void UIManager::StartUp() {
  engine::World* world = GetWorld();
  if (!world || !AssetsManager::Exist()) return;
  engine::FontLibrary& fonts = engine::UISystem::Of(*world).Fonts();
  // The default font marks the setup as done: a second call stops here and adds no fallback twice.
  // When font_main is missing the mark stays unset, so a later call tries again.
  if (fonts.DefaultFont()) return;
  AssetsManager* assets = AssetsManager::Instance();
  auto main = assets->GetPrefabFromAssetBundle<engine::FontAsset>(kGeneralUI, "font_main");
  if (!main) {
    engine::Log::Warning("UIManager: no font \"font_main\" in \"general_ui\"; labels use the built-in face");
    return;
  }
  fonts.SetDefaultFont(main);
  // Chinese, Japanese and Korean; the language list shows their names in every language.
  if (auto cjk = assets->GetPrefabFromAssetBundle<engine::FontAsset>(kGeneralUI, "font_cjk")) fonts.AddFallback(cjk);
  // The emoji face comes in a bundle of its own, maybe later (a browser fetches it after the first screen); no
  // text of ours needs it before. Waited for by the asset manager, which outlives this start-up scene.
  assets->StartRoutine(AddEmojiFontWhenThere(engine::Ref<AssetsManager>(assets)));
}

// Static, with its Ref taken by value: the routine keeps its own copy across the waits and touches
// no UIManager member, so it can go on after the manager is gone.
engine::Routine UIManager::AddEmojiFontWhenThere(engine::Ref<AssetsManager> assets) {
  using Handler = StreamingAssetsHandler;
  // The Ref is tested on every round because the asset manager may be destroyed during a wait.
  while (assets && assets->IsBundleArriving(Handler::EMOJI_FONT_BUNDLE))
    co_await engine::WaitSeconds{Handler::ARRIVAL_POLL_SECONDS};
  engine::World* world = assets ? assets->GetWorld() : nullptr;
  // The end of the arrival does not tell whether the bundle came, so registration is checked
  // separately.
  if (!world || !assets->HasAssetBundleDownloaded(Handler::EMOJI_FONT_BUNDLE)) {
    engine::Log::Warning("UIManager: no emoji face (bundle \"" + std::string(Handler::EMOJI_FONT_BUNDLE) +
                         "\"); labels draw only the characters of the other faces");
    co_return;
  }
  if (auto emoji =
          assets->GetPrefabFromAssetBundle<engine::FontAsset>(Handler::EMOJI_FONT_BUNDLE, Handler::EMOJI_FONT)) {
    engine::UISystem::Of(*world).Fonts().AddFallback(emoji);
    engine::Log::Info("UIManager: the emoji face is among the labels' fallbacks");
  }
}

void UIManager::ResetCanvasAndSafeArea() {
  _mainCanvas.Reset();
  _safeArea.Reset();
}

std::shared_ptr<engine::ObjectTemplate> UIManager::Prefab(const std::string& name) {
  // A custom source replaces the asset manager entirely: when it returns null, no second lookup
  // follows.
  if (prefabSource_) return prefabSource_(name);
  if (!AssetsManager::Exist()) return nullptr;
  return AssetsManager::Instance()->GetGeneralUIPrefab(name);
}

engine::GameObject* UIManager::CopyTemplate(const std::string& name, engine::GameObject* parent) {
  std::shared_ptr<engine::ObjectTemplate> source = Prefab(name);
  engine::World* world = GetWorld();
  if (!source || !source->Root() || !world) return nullptr;
  return world->Instantiate(*source->Root(), parent ? &parent->GetTransform() : nullptr);
}

// Only the components on the copy's root object are searched, not its children. P may be a plain
// interface such as IDownloadPanel, so the component found must also be a BasePanel; callers rely
// on that when they dereference their own cast to BasePanel without a test.
template <class P>
P* UIManager::CreatePanel(const std::string& name, engine::GameObject* parent, engine::GameObject** copyOut) {
  engine::GameObject* copy = CopyTemplate(name, parent);
  if (!copy) return nullptr;
  engine::World* world = GetWorld();
  P* panel = nullptr;
  for (const auto& c : copy->Components())
    if (!c->IsDestroyed() && (panel = dynamic_cast<P*>(c.get()))) break;
  if (!panel || !dynamic_cast<BasePanel*>(panel)) {
    // The copy is already in the scene at this point, so it is removed rather than left behind
    // without a panel to close it.
    world->DestroyImmediate(copy);
    return nullptr;
  }
  if (copyOut) *copyOut = copy;
  return panel;
}

BasePanel::CloseCallback UIManager::CloseHandler() {
  // The callback holds a Ref instead of `this`, so a panel that closes after its manager is gone
  // calls nothing.
  engine::Ref<UIManager> self(this);
  return [self](BasePanel* panel) {
    if (UIManager* manager = self.Get()) manager->OnPanelClose(panel);
  };
}

void UIManager::Open(BasePanel& panel) {
  // A panel whose Init closed it already (a broken template) plays no entrance over its exit.
  if (!panel.Closing()) panel.Show();
  // The newest panel goes to the back, where CloseTopPanel, HideLastPanel and ShowLastPanel begin
  // their search.
  Panels.emplace_back(&panel);
}

void UIManager::ShowDownloadPopupPanel(const std::string& packUID) {
  auto* panel = CreatePanel<IDownloadPanel>("DownloadBundlesPanel", SafeArea());
  if (!panel) return;
  panel->Init(packUID, CloseHandler());
  Open(*dynamic_cast<BasePanel*>(panel));
}

void UIManager::StartPackDownload(const std::string& packUID) {
  auto* panel = CreatePanel<IDownloadPanel>("DownloadBundlesPanel", SafeArea());
  if (!panel) return;
  panel->Init(packUID, CloseHandler());
  Open(*dynamic_cast<BasePanel*>(panel));
  // Comes last, so the dialog is already shown and listed in Panels when the download starts.
  panel->StartDownload();
}

void UIManager::ShowChooseDifficultyPanel(int CurrentDifficulty, std::function<void(int)> OnChosenDiffClick) {
  auto* panel = CreatePanel<ChooseDifficultyPanel>("ChooseDifficultyPanel", SafeArea());
  if (!panel) return;
  // Init receives the close handler, which destroys a pop-up immediately. If the panel closes
  // during Init, the raw pointer dangles, and only the Ref can tell that it must not be opened.
  engine::Ref<ChooseDifficultyPanel> ref(panel);
  panel->Init(CurrentDifficulty, std::move(OnChosenDiffClick), CloseHandler());
  if (ref) Open(*panel);
}

// The parent comes from MainCanvas, which searches again when its cache is empty. The result tells
// the start-up hook whether a panel is there to ask for acceptance.
bool UIManager::ShowTermsPolicyPanel(engine::Action AcceptCallback) {
  engine::Canvas* canvas = MainCanvas();
  auto* panel = CreatePanel<TermsPanel>("TermsPanel", canvas ? &canvas->GetGameObject() : nullptr);
  if (!panel) return false;
  panel->Init(std::move(AcceptCallback), CloseHandler());
  Open(*panel);
  return true;
}

void UIManager::ShowLanguageListPanel() {
  LanguageListPanel* panel = LanguageListPanel::Create(SafeArea());
  if (!panel) return;
  panel->Init(CloseHandler());
  Open(*panel);
}

void UIManager::ShowInfoPanel(const std::string& text) {
  auto* panel = CreatePanel<InfoPanel>("InfoPanel", SafeArea());
  if (!panel) return;
  panel->Init(text, CloseHandler());
  Open(*panel);
}

IWaitForAdPanel* UIManager::ShowNoAdsPanel(engine::Action CloseCallback) {
  auto* panel = CreatePanel<IWaitForAdPanel>("WaitForAdsPanel", SafeArea());
  if (!panel) return nullptr;
  panel->Init(std::move(CloseCallback), CloseHandler());
  Open(*dynamic_cast<BasePanel*>(panel));
  return panel;
}

void UIManager::ShowNoInternetPanel() {
  // Without a locale manager the text key itself is shown.
  ShowInfoPanel(LocaleManager::Exist() ? LocaleManager::Instance()->Get("SID_NO_INTERNET") : "SID_NO_INTERNET");
}

engine::Routine UIManager::ShowSettingsPanel() {
  engine::GameObject* copy = nullptr;
  // The copy is made before the cover appears, so a missing template ends the routine with nothing
  // changed on screen. It stays inactive until the cover is up.
  SettingsPanel* created = CreatePanel<SettingsPanel>("SettingsPanel", SafeArea(), &copy);
  if (!created) co_return;
  copy->SetActive(false);
  engine::Ref<SettingsPanel> panel(created);
  if (Vantora::LoaderBetween* cover = Loader()) co_await cover->Show();
  // The panel may have been destroyed while the routine waited for the cover.
  if (!panel) co_return;
  // Must come before the new entry is added: the search starts at the back of Panels and would
  // otherwise find the settings panel instead of the screen beneath it.
  HideLastPanel();
  Panels.emplace_back(panel.Get());
  panel->Init(CloseHandler());
  panel->GetGameObject().SetActive(true);
  // The cover is looked up afresh instead of reusing the earlier pointer, which may not have
  // survived the wait.
  if (Vantora::LoaderBetween* cover = Loader()) co_await cover->Hide();
}

void UIManager::OpenSettingsPanel() { StartRoutine(ShowSettingsPanel()); }

bool UIManager::IsSomePanelOpened() const {
  // Stale entries do not count. A full panel that is closing still does, until CloseFullPanel
  // forgets it under the cover.
  return std::any_of(Panels.begin(), Panels.end(), [](const engine::Ref<BasePanel>& p) { return p.IsAlive(); });
}

void UIManager::CloseTopPanel() {
  // A panel destroyed behind the manager's back is only a stale entry.
  while (!Panels.empty() && !Panels.back()) Panels.pop_back();
  // The entry is not popped here; it leaves Panels when the close handler reaches OnPanelClose.
  if (!Panels.empty()) Panels.back()->Close();
}

// Removes the given panel and, in the same pass, entries whose panel is already dead.
void UIManager::Forget(BasePanel* panel) {
  Panels.erase(std::remove_if(Panels.begin(), Panels.end(),
                              [panel](const engine::Ref<BasePanel>& p) { return !p || p.Get() == panel; }),
               Panels.end());
}

// A pop-up never hid the screen below, so it needs neither the cover nor ShowLastPanel. Its object
// is destroyed before this returns, so the calling panel must not touch its own members
// afterwards.
void UIManager::OnPanelClose(BasePanel* panel) {
  if (!panel) return;
  if (panel->IsPopUp) {
    Forget(panel);
    if (engine::World* world = panel->GetWorld()) world->DestroyImmediate(&panel->GetGameObject());
    return;
  }
  StartRoutine(CloseFullPanel(engine::Ref<BasePanel>(panel)));
}

// Takes a Ref because the panel can disappear while the cover fades in; the screen beneath is
// brought back in either case.
engine::Routine UIManager::CloseFullPanel(engine::Ref<BasePanel> panel) {
  if (Vantora::LoaderBetween* cover = Loader()) co_await cover->Show();
  if (BasePanel* p = panel.Get()) {
    // Forgetting comes before ShowLastPanel, which would otherwise meet the closing panel first.
    Forget(p);
    if (engine::World* world = p->GetWorld()) world->DestroyImmediate(&p->GetGameObject());
  }
  ShowLastPanel();
  if (Vantora::LoaderBetween* cover = Loader()) co_await cover->Hide();
}

// Hides one screen only: the topmost live full panel, or the gallery when there is none. With a
// full panel A and a pop-up B above it, the walk from the back skips B, hides A and leaves the
// gallery alone.
void UIManager::HideLastPanel() {
  for (auto it = Panels.rbegin(); it != Panels.rend(); ++it) {
    if (*it && !(*it)->IsPopUp) {
      (*it)->GetGameObject().SetActive(false);
      return;
    }
  }
  if (auto* menu = dynamic_cast<IMenuUI*>(MenuUI.Get())) menu->Hide();
}

void UIManager::ShowLastPanel() {
  for (auto it = Panels.rbegin(); it != Panels.rend(); ++it) {
    if (*it && !(*it)->IsPopUp) {
      (*it)->GetGameObject().SetActive(true);
      return;
    }
  }
  // During the tutorial the gallery stays hidden. A full panel found above has already been shown
  // by then, so the tutorial does not hold that back.
  if (TutorialInProgress && TutorialInProgress()) return;
  if (auto* menu = dynamic_cast<IMenuUI*>(MenuUI.Get())) menu->Show();
}

void UIManager::InstallPuzzleScreenHook(Game& game) {
  // Captures nothing and finds the manager at call time, so the hook still works after the scene
  // and its manager have been replaced.
  game.Hooks.showPuzzleScreen = [] {
    UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
    if (auto* screen = ui ? dynamic_cast<Vantora::PuzzleUI*>(ui->PuzzleUI.Get()) : nullptr)
      screen->Show();
    else
      engine::Log::Info("UIManager: no in-puzzle screen to show");
  };
}

UIManager& UIManager::AddToStartupScene(engine::World& world, Game& game) {
  // The canvas is built first, so that the tagged object exists when the manager's Init searches
  // for it.
  StartupCanvas::Build(world);
  UIManager* manager = world.CreateObject(kTypeName)->AddComponent<UIManager>();
  game.Hooks.startInterface = [] {
    if (UIManager* ui = UIManager::Instance()) ui->StartUp();
  };
  game.Hooks.showTermsPolicyPanel = [](engine::Action onAccept) {
    UIManager* ui = UIManager::Instance();
    // onAccept is passed as a copy, so it can still be called below when the panel could not be
    // made.
    if (ui && ui->ShowTermsPolicyPanel(onAccept)) return;
    // Without its panel the first start would wait forever on an empty screen.
    engine::Log::Error("UIManager: the terms panel cannot be shown (no \"TermsPanel\" template); starting without it");
    if (onAccept) onAccept();
  };
  game.Hooks.resetCanvasAndSafeArea = [] {
    if (UIManager* ui = UIManager::Instance()) ui->ResetCanvasAndSafeArea();
  };
  InstallPuzzleScreenHook(game);
  // A save can fail in a scene without an interface manager (the --puzzle stage): Game has logged it already.
  game.Hooks.showSaveProblem = [] {
    if (UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr)
      ui->ShowInfoPanel(LocaleManager::Exist() ? LocaleManager::Instance()->Get("SID_SAVE_FAILED") : "SID_SAVE_FAILED");
  };
  // This lambda is no coroutine itself: it hands on the cover's own routine, or an empty one when
  // there is no cover.
  game.Hooks.showLoaderBetween = []() -> engine::Routine {
    UIManager* ui = UIManager::Instance();
    Vantora::LoaderBetween* cover = ui ? ui->Loader() : nullptr;
    if (!cover) return {};
    return cover->Show();
  };
  return *manager;
}

}  // namespace Vantora
