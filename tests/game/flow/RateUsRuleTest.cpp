/*
 * Checks when the player is asked for a review. ShouldAsk is the bare rule: enough puzzles solved
 * and at least 24 hours since the stored time. ShowRateUsIfNeed applies it to a running game,
 * stores the time of an ask and reaches the review service after a delay.
 */
#include "game/flow/RateUsRule.h"

#include <gtest/gtest.h>

#include "game/content/lumakit/Persistence.h"
#include "tests/game/flow/FlowGameWorld.h"

namespace {

using namespace std::chrono;
using namespace vantora_test;
using Vantora::LocalTime;
using Vantora::RateUsRule;

const LocalTime kNoon = local_days{year{2024} / 6 / 1} + hours{12};

// Both limits are inclusive: 5 of 5 solved passes, and so does exactly 24 hours, while one second
// less does not.
TEST(RateUsRuleTest, CountAndTwentyFourHours) {
  struct Case {
    int solved, first;
    LocalTime last, now;
    bool ask;
  };
  const LocalTime never = Lumakit::Persistence::MinDate();
  const Case cases[] = {
      {4, 5, never, kNoon, false},  // before the configured count
      {5, 5, never, kNoon, true},   // nothing stored: the minimum date passes
      {9, 5, kNoon, kNoon + hours{23} + minutes{59} + seconds{59}, false},
      {9, 5, kNoon, kNoon + hours{24}, true},
      {9, 5, kNoon, kNoon + hours{30}, true},
      {9, 5, kNoon, kNoon - hours{1}, false},  // a stored time ahead of the clock
      {0, 0, never, kNoon, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.solved << " of " << c.first << ", "
                                      << duration_cast<seconds>(c.now - c.last).count() << " s");
    EXPECT_EQ(RateUsRule::ShouldAsk(c.solved, c.first, c.last, c.now), c.ask);
  }
}

TEST(RateUsRuleTest, SolveEndsAskTheReviewServiceAtMostOnceADay) {
  FlowGameWorld f({MakePack("pack_0", Numbered("a", 10))});
  f.config->GeneralSettings = std::make_shared<Vantora::ConfigManager::GeneralSettingsRecord>();
  f.config->GeneralSettings->numSolvedPzRateUsShowFirstTime = 3;
  struct Step {
    int solveIndex;
    duration<int> later;  // since the start
    bool asked;
    int requests;  // once the ask's delay has passed
  };
  // Times are measured from the last ask, not from the first. The ask at hour 24 moves the limit,
  // so hour 47 is 23 hours later and refused, and hour 48 passes. Each step solves a new index to
  // raise the solved count.
  const Step steps[] = {{0, hours{0}, false, 0},  {1, hours{0}, false, 0},  {2, hours{0}, true, 1},
                        {3, hours{1}, false, 1},  {4, hours{23}, false, 1}, {5, hours{24}, true, 2},
                        {6, hours{47}, false, 2}, {7, hours{48}, true, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.solveIndex);
    f.w.localNow = kNoon + s.later;
    f.Solve("pack_0", s.solveIndex);
    EXPECT_EQ(RateUsRule::ShowRateUsIfNeed(*f.game, *f.config, f.w.localNow), s.asked);
    // 100 steps of 0.02 s make 2 s, enough for the delayed request to arrive before the counters
    // are read.
    f.w.Steps(100, 0.02f);  // the ask waits 1.5 s before it reaches the service
    EXPECT_EQ(f.w.review.requests, s.requests);
    EXPECT_EQ(f.w.review.launches, s.requests);
  }
  EXPECT_EQ(f.config->GetRateGameTime(), kNoon + hours{48});
}

}  // namespace
