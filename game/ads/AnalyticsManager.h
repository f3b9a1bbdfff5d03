#pragma once
// The game's analytics facade: level starts, first solves and watched rewarded videos, logged and handed to
// the attribution wrapper on the same object. Without the wrapper the lines are only logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/ads/AttributionComp.h"

namespace engine {
class World;
}

namespace Vantora {

class Game;

class AnalyticsManager : public engine::Component {
 public:
  // Found on this object by Init; null when there is none.
  engine::Ref<Vantora::AttributionComp> AttributionComp;

  void Init();
  void LevelStart(int LevelNum, const std::string& uid);
  void EndLevel(int LevelNum, const std::string& PuzzleUID);
  void VideoAdWatched(bool bIsRewarded, const std::string& placement);

  // Adds the manager and its wrapper to Game's object and hands Game its calls.
  static AnalyticsManager& AddToStartupScene(engine::World& world, Game& game);

  REFLECT(AnalyticsManager)
};

}  // namespace Vantora
