// Reduced motion: the player's choice ("REDUCED_MOTION"), or the run's option over it, takes the large motions
// out and keeps what they show: a pop-up fades in where it stands.
#include <algorithm>

#include "game/ui/panels/SettingsPanel.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// Checks how the reduced-motion choice is settled and what it does to a pop-up. The first test
// works out the setting from a stored value and a run option, then opens and closes the info panel
// under both settings, watching its scale and its dimming. The second flips the setting through
// the settings panel and reads it back from the store and from the running context. Both lean on
// the fixture's prefs.
TEST_F(PanelWorld, ReducedMotionFadesAPopUpInWithoutItsPunch) {
  struct Case {
    std::optional<int> stored;
    std::optional<bool> forRun;
    bool reduced;
  };
  // Only a stored 1 switches it on: 7 counts as off, like 0 or no value. A run option of true wins
  // over a stored 0.
  const Case cases[] = {{{}, {}, false}, {1, {}, true}, {0, {}, false}, {0, true, true}, {7, {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.value_or(-1)) + (c.forRun ? " with --reduced-motion" : ""));
    prefs.DeleteAll();
    if (c.stored) prefs.SetInt(GameContext::REDUCED_MOTION_KEY, *c.stored);
    GameContext::Services services;
    services.prefs = &prefs;
    services.reducedMotion = c.forRun;
    // The services are filled in before the context is added, and a new world per case keeps one
    // case's context out of the next.
    engine::World probe;
    EXPECT_EQ(probe.AddSystem<GameContext>(services).IsReducedMotion(), c.reduced);
  }

  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    prefs.SetInt(GameContext::REDUCED_MOTION_KEY, reduced ? 1 : 0);
    ui->ShowInfoPanel("Hello");
    engine::GameObject* panel = world.FindByPath("Canvas/SafeArea/InfoPanel");
    ASSERT_NE(panel, nullptr);
    engine::Transform& inner = world.FindByPath("Canvas/SafeArea/InfoPanel/InnerPanel")->GetTransform();
    auto* bcgr = panel->GetComponent<InfoPanel>()->BcgrImage.Get();
    float peak = 0;
    // The highest scale over 30 steps is kept, because a punch swells and settles again, so the
    // last value alone would not show it.
    for (int i = 0; i < 30; ++i) {
      Step();
      peak = std::max(peak, inner.LocalScale().x);
    }
    EXPECT_EQ(peak > 1.1f, !reduced);
    EXPECT_NEAR(bcgr->Alpha(), 0.45f, 1e-4f) << "the dimming still fades in";
    ui->CloseTopPanel();
    // The panel must be gone before the next pass, or the lookup by path could find the old one.
    StepSeconds(0.7f);
    ASSERT_EQ(world.FindByPath("Canvas/SafeArea/InfoPanel"), nullptr);
  }
}

TEST_F(PanelWorld, TheSettingsSwitchStoresReducedMotion) {
  auto* panel = world.CreateObject("Settings")->AddComponent<SettingsPanel>();
  panel->OnReducedMotionButtonClick();
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(prefs.GetInt(GameContext::REDUCED_MOTION_KEY, -1), 1);
  EXPECT_TRUE(context->IsReducedMotion());
  panel->OnReducedMotionButtonClick();
  EXPECT_EQ(prefs.GetInt(GameContext::REDUCED_MOTION_KEY, -1), 0);
  EXPECT_FALSE(context->IsReducedMotion());
}

}  // namespace
}  // namespace vantora_ui_test
