/*
 * Checks how often VibroController::Vibrate() reaches the haptics, with a fake installed that
 * counts impacts. The world is stepped to chosen times, Vibrate() is called, and the count then
 * shows how many calls passed the cooldown and the player's switch.
 */
#include "game/audio/VibroController.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/platform/FakeHaptics.h"
#include "game/platform/HapticsLayer.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

struct VibroCase {
  const char* label;
  std::vector<float> callTimes;  // game time of each Vibrate(), ascending
  bool vibrationOn;
  int impacts;
};

class VibroCooldown : public ::testing::TestWithParam<VibroCase> {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<Vantora::FakeHaptics>();
    // Taken before the move below, which leaves fake empty.
    haptics = fake.get();
    Vantora::HapticsLayer::Install(game.world, std::move(fake));
  }
  // Time only moves forward here, so call times must ascend. The 1e-6 keeps a rounding error in
  // the summed steps from adding a whole extra step.
  void RunTo(float t) {
    while (game.world.GetTime().time + 1e-6 < t) game.world.Step(0.01f);
  }

  vantora_test::GameTestWorld game;
  Vantora::FakeHaptics* haptics = nullptr;  // owned by the layer
};

TEST_P(VibroCooldown, TicksAtMostOncePerCooldownAndNotWhileSwitchedOff) {
  const VibroCase& c = GetParam();
  game.context->SetVibrationOn(c.vibrationOn);
  for (float t : c.callTimes) {
    RunTo(t);
    Vantora::VibroController::Vibrate();
  }
  EXPECT_EQ(haptics->impacts, c.impacts);
}

// The cases place the cooldown between 0.2 and 0.26 s: after a tick at 0.3, a call at 0.5 is
// refused and one at 0.56 ticks. It also runs from time 0, so a first call at 0.2 is refused, and
// from the last tick, so 0.7 is refused after 0.56.
INSTANTIATE_TEST_SUITE_P(Calls, VibroCooldown,
                         ::testing::Values(VibroCase{"atStart", {0.f}, true, 0},
                                           VibroCase{"withinFirstCooldown", {0.2f}, true, 0},
                                           VibroCase{"afterFirstCooldown", {0.3f}, true, 1},
                                           VibroCase{"twiceWithinCooldown", {0.3f, 0.5f}, true, 1},
                                           VibroCase{"twiceApart", {0.3f, 0.6f}, true, 2},
                                           VibroCase{"refusedCallsLeaveTheCooldown", {0.3f, 0.5f, 0.56f}, true, 2},
                                           VibroCase{"cooldownRunsFromTheLastTick", {0.3f, 0.56f, 0.7f}, true, 2},
                                           VibroCase{"switchedOff", {0.3f, 0.6f}, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(VibroSwitch, TurningTheSwitchBackOnTicksAgain) {
  vantora_test::GameTestWorld game;
  auto fake = std::make_unique<Vantora::FakeHaptics>();
  auto* haptics = fake.get();
  Vantora::HapticsLayer::Install(game.world, std::move(fake));
  game.Steps(30);
  game.context->SetVibrationOn(false);
  // Made while the switch is off, so it adds nothing; the one expected impact comes from the call
  // after switching on.
  Vantora::VibroController::Vibrate();
  game.Steps(30);
  game.context->SetVibrationOn(true);
  Vantora::VibroController::Vibrate();
  EXPECT_EQ(haptics->impacts, 1);
}

}  // namespace
