#pragma once
// The scene's panel manager: creates panels from the interface templates of "general_ui", keeps the open ones
// (oldest first) and closes them. Pop-ups go under the safe area (the terms panel on the main canvas itself);
// the full panel (settings) replaces the screen under the cover fade. Lives per scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/content/AManager.h"
#include "game/ui/motion/LoaderBetween.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class AssetsManager;
class Game;
class IWaitForAdPanel;

class UIManager : public AManager<UIManager> {
 public:
  using PrefabSource = std::function<std::shared_ptr<engine::ObjectTemplate>(const std::string& name)>;

  static constexpr const char* MAIN_CANVAS_TAG = "MainCanvas";

  engine::Ref<engine::Canvas> _mainCanvas;
  engine::Ref<engine::GameObject> _safeArea;
  // Open panels, oldest first.
  std::vector<engine::Ref<BasePanel>> Panels;
  // The scene's cover; when unset, the first one under the main canvas.
  engine::Ref<Vantora::LoaderBetween> LoaderBetween;
  // The gallery (an IMenuUI) and the in-puzzle screen (an IPuzzleUI), handed over when the main scene starts.
  engine::Ref<engine::Component> MenuUI;
  engine::Ref<engine::Component> PuzzleUI;
  // The main scene's controller (an IMainSceneController), handed over with them.
  engine::Ref<engine::Component> MainScene;
  // Whether the tutorial is running; nothing is running when unset.
  std::function<bool()> TutorialInProgress;
  REFLECT(UIManager, LoaderBetween)

  engine::Canvas* MainCanvas();
  engine::GameObject* SafeArea();
  Vantora::LoaderBetween* Loader();

  // Sets the interface's fonts from "general_ui" when none are set yet.
  void StartUp() override;
  void ResetCanvasAndSafeArea();

  void ShowDownloadPopupPanel(const std::string& packUID);
  // The download dialog for a pack the player already asked for (its gallery card): it opens on the
  // connection check and the bar, without asking a second time.
  void StartPackDownload(const std::string& packUID);
  void ShowChooseDifficultyPanel(int CurrentDifficulty, std::function<void(int)> OnChosenDiffClick);
  engine::Routine ShowSettingsPanel();
  // Starts ShowSettingsPanel as a routine of the manager.
  void OpenSettingsPanel();
  // False when the panel could not be made (no template, or no panel on it).
  bool ShowTermsPolicyPanel(engine::Action AcceptCallback);
  void ShowInfoPanel(const std::string& text);
  // The list of languages (the settings page's language button).
  void ShowLanguageListPanel();
  // Null when the template is missing or carries no wait-for-ad panel.
  IWaitForAdPanel* ShowNoAdsPanel(engine::Action CloseCallback);
  void ShowNoInternetPanel();
  // A pop-up built in code under the safe area (the crop screen, the confirm box): the close callback to hand
  // its Init, then opening it, so it closes and goes like any panel.
  BasePanel::CloseCallback BuiltPanelCloseCallback() { return CloseHandler(); }
  void OpenBuilt(BasePanel& panel) { Open(panel); }
  bool IsSomePanelOpened() const;
  void CloseTopPanel();

  // Templates by name; AssetsManager's "general_ui" when unset (tests give their own).
  void SetPrefabSource(PrefabSource source) { prefabSource_ = std::move(source); }
  // A copy of the interface template of that name as the last child of `parent` (a root when null); null when
  // there is no such template.
  engine::GameObject* CopyTemplate(const std::string& name, engine::GameObject* parent);

  // Puts the start-up canvas (tagged "MainCanvas", with its safe area, backdrop and cover) into the start-up
  // scene and hands Game the interface calls of its start-up.
  static UIManager& AddToStartupScene(engine::World& world, Game& game);
  // Game's call that shows the in-puzzle screen (PuzzleUI) of the scene's manager once a puzzle has appeared.
  static void InstallPuzzleScreenHook(Game& game);

 protected:
  void Init() override;

 private:
  friend class UIManagerTestAccess;

  std::shared_ptr<engine::ObjectTemplate> Prefab(const std::string& name);
  // Copies the template under `parent` and finds its panel of type P; null (copy removed) when either is missing.
  template <class P>
  P* CreatePanel(const std::string& name, engine::GameObject* parent, engine::GameObject** copyOut = nullptr);
  void Open(BasePanel& panel);
  BasePanel::CloseCallback CloseHandler();
  void OnPanelClose(BasePanel* panel);
  engine::Routine CloseFullPanel(engine::Ref<BasePanel> panel);
  // Adds the emoji face to the labels' fallbacks once its bundle is registered (at once when it already is); runs
  // on the asset manager, since the start-up scene's interface manager goes with its scene.
  static engine::Routine AddEmojiFontWhenThere(engine::Ref<AssetsManager> assets);
  void HideLastPanel();
  void ShowLastPanel();
  void Forget(BasePanel* panel);

  PrefabSource prefabSource_;
};

}  // namespace Vantora
