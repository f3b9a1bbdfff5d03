#include "game/flow/RateUsRule.h"

#include <chrono>

#include "game/content/ConfigManager.h"
#include "game/core/Game.h"

namespace Vantora {

bool RateUsRule::ShouldAsk(int numSolvedPuzzles, int solvedBeforeFirstAsk, LocalTime lastAsked, LocalTime now) {
  if (numSolvedPuzzles < solvedBeforeFirstAsk) return false;
  // Fractional hours, taken in doubles so that the minimum date (nothing stored) cannot overflow the
  // difference: 23 h 59 min 59 s is still too early.
  const double seconds =
      static_cast<double>(now.time_since_epoch().count()) - static_cast<double>(lastAsked.time_since_epoch().count());
  const double hours = seconds / 3600.0;
  return hours >= HOURS_BETWEEN_PROMPTS;
}

bool RateUsRule::ShowRateUsIfNeed(Game& game, const ConfigManager& config, LocalTime now) {
  if (!ShouldAsk(game.NumSolvedPuzzles(), config.GetNumSolvedPzRateUsShowFirstTime(), config.GetRateGameTime(), now))
    return false;
  game.RateUs();
  return true;
}

}  // namespace Vantora
