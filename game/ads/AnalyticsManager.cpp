/*
 * Logs the game's analytics events and passes them to the attribution component on the same
 * object. AddToStartupScene puts both components on Game's object and fills Game's hooks, through
 * which Init and the level reports then arrive. Init must have found the component before a report
 * can go further than the log.
 */
#include "game/ads/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/core/Game.h"

namespace Vantora {

void AnalyticsManager::Init() {
  AttributionComp = Owner() ? Owner()->GetComponent<Vantora::AttributionComp>() : nullptr;
  if (!AttributionComp.Get()) {
    engine::Log::Error("AnalyticsManager: the attribution component was not found, reports are only logged");
    return;
  }
  AttributionComp->Init();
  engine::Log::Info("AnalyticsManager: the attribution SDK is initialised");
}

void AnalyticsManager::LevelStart(int LevelNum, const std::string& uid) {
  engine::Log::Info("Start Level " + std::to_string(LevelNum) + " UID = " + uid);
  if (Vantora::AttributionComp* wrapper = AttributionComp.Get()) wrapper->GameStart(LevelNum, uid);
}

void AnalyticsManager::EndLevel(int LevelNum, const std::string& PuzzleUID) {
  engine::Log::Info("End Level " + std::to_string(LevelNum) + " name of " + PuzzleUID);
  // The puzzle UID stays in the log line; the attribution event gets the level number alone.
  if (Vantora::AttributionComp* wrapper = AttributionComp.Get()) wrapper->GameEnd(LevelNum);
}

void AnalyticsManager::VideoAdWatched(bool bIsRewarded, const std::string& placement) {
  engine::Log::Info(std::string("Finished ") + (bIsRewarded ? "REW" : "INTER"));
  // A video that is not rewarded ends here, with its log line as the only trace.
  if (!bIsRewarded) return;
  if (Vantora::AttributionComp* wrapper = AttributionComp.Get()) wrapper->OnRewardedShown(placement);
}

AnalyticsManager& AnalyticsManager::AddToStartupScene(engine::World&, Game& game) {
  engine::GameObject* object = game.Owner();
  object->AddComponent<Vantora::AttributionComp>();
  auto* manager = object->AddComponent<AnalyticsManager>();
  // The hooks capture a Ref and test it at each call, so a hook that outlives the manager does
  // nothing.
  engine::Ref<AnalyticsManager> ref(manager);
  game.Hooks.initAnalytics = [ref] {
    if (AnalyticsManager* m = ref.Get()) m->Init();
  };
  game.Hooks.analyticsLevelStart = [ref](int levelNum, const std::string& uid) {
    if (AnalyticsManager* m = ref.Get()) m->LevelStart(levelNum, uid);
  };
  game.Hooks.analyticsEndLevel = [ref](int levelIndex, const std::string& uid) {
    if (AnalyticsManager* m = ref.Get()) m->EndLevel(levelIndex, uid);
  };
  return *manager;
}

}  // namespace Vantora
