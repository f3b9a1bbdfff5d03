#pragma once
// The calls Game (and the puzzle's feedback) make up into managers of later modules (assets, interface,
// localiser, analytics, ads, terms panel, main scene); docs/ARCHITECTURE.md lists who fills
// which. Each module fills its own entries when it joins the start-up scene; an empty entry is a step that is
// skipped with a log line, so start-up runs with what exists. Puzzles are made by game/flow's PuzzleFactory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Vantora {

struct GameHooks {
  // ---- start-up, first half ----
  // AssetsManager.Instance.InitializeCoroutine(): packaged bundles, then the download cache pass.
  std::function<engine::Routine()> initializeAssets;
  // UIManager.Instance.StartUp().
  engine::Action startInterface;
  // LocaleManager.Instance.Initialize().
  engine::Action initializeLocale;
  // Analytics.Init().
  engine::Action initAnalytics;
  // Ads.Init(Analytics).
  engine::Action initAds;
  // UIManager.Instance.ShowTermsPolicyPanel(onAccept): the panel calls onAccept when the player accepts.
  // Empty: there is no panel to show (headless runs), so the terms count as accepted at once.
  std::function<void(engine::Action onAccept)> showTermsPolicyPanel;

  // ---- start-up, second half ----
  // UIManager.Instance.ResetCanvasAndSafeArea().
  engine::Action resetCanvasAndSafeArea;
  // UIManager.Instance.LoaderBetween.Show(): the cover fade before the main scene loads.
  std::function<engine::Routine()> showLoaderBetween;

  // ---- play ----
  // MainSceneController.Instance.CurrentPuzzleIndex.
  std::function<int()> currentPuzzleIndex;
  // Analytics.LevelStart(levelNum, puzzleUID) and Analytics.EndLevel(levelIndex, puzzleUID).
  std::function<void(int levelNum, const std::string& puzzleUID)> analyticsLevelStart;
  std::function<void(int levelIndex, const std::string& puzzleUID)> analyticsEndLevel;
  // UIManager.Instance.PuzzleUI.Show(): the in-puzzle screen once the puzzle has appeared.
  engine::Action showPuzzleScreen;
  // The information box saying that progress cannot be saved right now (kept in memory and retried).
  engine::Action showSaveProblem;

  // ---- pause ----
  // Ads.SecondsAfterPause and Ads.TryShowAdOnPause().
  std::function<float()> adsSecondsAfterPause;
  engine::Action adsTryShowAdOnPause;
};

}  // namespace Vantora
