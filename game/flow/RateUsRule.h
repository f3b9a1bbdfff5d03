#pragma once
// When a solve's end asks the store for a review: once enough puzzles are solved, and at most once in 24
// hours (local time) since the last ask. The game stores the time of the ask and reaches the review service.
#include "game/platform/GameContext.h"

namespace Vantora {

class Game;
class ConfigManager;

struct RateUsRule {
  static constexpr double HOURS_BETWEEN_PROMPTS = 24.0;

  // `lastAsked` is the stored time of the last ask, the minimum date when there is none.
  static bool ShouldAsk(int numSolvedPuzzles, int solvedBeforeFirstAsk, LocalTime lastAsked, LocalTime now);
  // ShowRateUsIfNeed: asks through Game::RateUs when the rule says so; true when it asked.
  static bool ShowRateUsIfNeed(Game& game, const ConfigManager& config, LocalTime now);
};

}  // namespace Vantora
