#pragma once
// The first component to run: owns the player's progress and profile, drives the start-up order up to the
// main scene, watches pause and resume, and keeps the puzzle on screen (made by game/flow's PuzzleFactory).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/content/AManager.h"
#include "game/content/ConfigManager.h"
#include "game/content/PackInfoDictionary.h"
#include "game/content/PuzzleData.h"
#include "game/content/ShardgramInfo.h"
#include "game/core/GameHooks.h"
#include "game/core/GameState.h"
#include "game/core/SaveController.h"
#include "game/core/UserProfileData.h"
#include "game/core/UserProgress.h"

namespace Vantora {

class GameNotificationsManager;

class Game : public AManager<Game> {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;
  using PackProgress = ShardgramTypeDefs::UserProfile::PackProgress;
  using PuzzleProgress = ShardgramTypeDefs::UserProfile::PuzzleProgress;

  static constexpr const char* NOTIFICATION_CHANNEL = "tallowbrookvantora";
  static const std::vector<std::string>& NotificationTexts();
  static constexpr std::chrono::system_clock::time_point NO_PAUSE = std::chrono::system_clock::time_point::min();

  // Calls into the managers of other modules; see GameHooks.
  GameHooks Hooks;
  // The re-engagement notifications, on Game's object (same module: a direct call, no hook); set by
  // GameNotificationsManager::AddToStartupScene. None: the start-up skips them with a log line.
  engine::Ref<GameNotificationsManager> NotificationsManager;

  std::chrono::system_clock::time_point pauseTime = NO_PAUSE;
  int numSolvedPuzzles = -1;
  // The scene's configuration manager; ConfigManager::Instance() when not set.
  engine::Ref<Vantora::ConfigManager> ConfigManager;
  std::unique_ptr<Vantora::SaveController> SaveController;

  GameState CurrentState = GameState::LOADING;
  const std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress>& UserProgress() const { return userProgress_; }
  // The puzzle's Shardgram component on screen, or null.
  engine::Ref<engine::Component> CurrentShardgram;
  const std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProfileData>& ProfileData() const { return profileData_; }

  const PackInfoDictionary& PackInfoDict() const;
  int NumSolvedPuzzles();

  // ---- progress ----
  void LoadAllPackData();
  void SaveSolvedPuzzle(const PuzzleData& puzzle, uint8_t difficulty);
  static std::shared_ptr<PuzzleProgress> GetPuzzleProgressFromPack(const PackProgress* packProgress,
                                                                   const std::string& puzzleUID);
  std::shared_ptr<PuzzleProgress> GetPuzzleProgress(const PuzzleData& puzzle) const;
  // The first puzzle in catalogue order after `currentPuzzle` (from the start when null) that the player may be
  // sent to; never wraps around.
  std::shared_ptr<PuzzleData> GetNextNotSolvedPuzzle(const ShardgramTypeDefs::Puzzles::ShardgramInfo* currentPuzzle,
                                                     bool isUseForAds, bool isUseForPremium, bool isUseForBonus);

  // ---- puzzles ----
  void OnLevelStart(int LevelNum, int Diff, const std::string& PuzzleUID);

  // ---- platform ----
  void RateUs();
  engine::Routine AskUserForReview();
  // The privacy page (the settings page's "terms and privacy" button).
  void OpenTermsAndPrivacyUrl();
  void OpenPrivacyPolicyUrl();
  void OpenTermsOfUseUrl();
  void OpenGameStoreUrl();
  std::string PrivacyPolicyUrl() const;
  std::string TermsOfUseUrl() const;

  engine::Routine LoadMainScene();
  // The scene's configuration manager, else the singleton's.
  Vantora::ConfigManager& Config();

  void OnStart() override;
  void OnPause(bool paused) override;

  REFLECT(Game, numSolvedPuzzles, ConfigManager)

 protected:
  bool DontDOnLoad() const override { return true; }

 private:
  engine::Routine StartupRoutine();
  void InitAfterAcceptTermsPolicy();
  GameContext& Context();
  // Tells the player once when the store keeps progress it could not save yet.
  void CheckSaving();

  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress> userProgress_;
  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProfileData> profileData_;
  bool toldSaveProblem_ = false;
};

}  // namespace Vantora
