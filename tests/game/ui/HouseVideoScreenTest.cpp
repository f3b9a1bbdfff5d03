// The house video's screen through the real pointer: the countdown, a close button that does nothing before
// the clip may close, one reward and one close; and the countdown and motion rules.
#include "game/platform/HouseVideoAdProvider.h"
#include "game/ui/house_video/HouseVideoScreen.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// Tallies the provider's callbacks instead of keeping flags, so a second reward or dismissal shows
// up as 2. A failed load and a failed display share one counter.
struct Recorder : AdProviderListener {
  int initialized = 0, rewards = 0, dismissals = 0, failures = 0;
  void OnSdkInitialized() override { ++initialized; }
  void OnRewardedAdFailed() override { ++failures; }
  void OnRewardedAdFailedToDisplay() override { ++failures; }
  void OnRewardedAdReceivedReward() override { ++rewards; }
  void OnRewardedAdDismissed() override { ++dismissals; }
};

class HouseVideoScreenTest : public PanelWorld {
 protected:
  // The length handed to the provider and the span the motion test plays through. The countdown's
  // first text, "3", follows from it.
  static constexpr float kClip = 3.f;

  // Each request gets one frame of provider time before the next step relies on it, so the ad is
  // ready before the viewer is attached. The tests then only have to call ShowRewardedAd.
  void SetUp() override {
    PanelWorld::SetUp();
    house.SetListener(&recorder);
    house.Initialize("key");
    Advance(1);
    house.LoadRewardedAd("unit");
    Advance(1);
    ASSERT_TRUE(house.IsRewardedAdReady("unit"));
    screen = world.CreateObject("Viewer")->AddComponent<HouseVideoScreen>();
    screen->Attach(house);
  }
  // The world outlives this fixture's provider: the viewer lets go of it first.
  void TearDown() override { world.DestroyImmediate(screen->Owner()); }
  // The provider's clock runs with the world's, as the ad wrapper drives it in the game.
  void Advance(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The provider moves first, so the world's step in the same pass works from the clip time
      // just reached.
      house.Update(kDt);
      Step();
    }
  }
  // Rounds up to whole frames, so the time asked for has passed: 90.2 frames become 91, while an
  // exact 90 stays 90 because 90.999 is cut back.
  void AdvanceSeconds(float seconds) { Advance(static_cast<int>(seconds / kDt + 0.999f)); }
  // Presses and releases at the middle of the button's rectangle, whose z and w are its width and
  // height: {500, 20, 40, 40} gives (520, 40). Press and release get a frame each. Only the world
  // is stepped, so the clip's clock stands still during a tap.
  void TapCloseCorner() {
    const engine::Vec4 r = screen->CloseButton()->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 at{r.x + r.z / 2, r.y + r.w / 2};
    input->PushDown(at);
    Step();
    input->PushUp(at);
    Step();
  }

  HouseVideoAdProvider house{HouseVideoAdProvider::Options{0.f, HouseVideoAdProvider::Fill::Always, kClip}};
  Recorder recorder;
  HouseVideoScreen* screen = nullptr;
};

TEST_F(HouseVideoScreenTest, CountsDownRewardsOnceAndClosesOnlyThroughTheButtonAfterTheEnd) {
  house.ShowRewardedAd("unit");
  Advance(1);
  ASSERT_NE(screen->Screen(), nullptr);
  ASSERT_NE(screen->Countdown(), nullptr);
  // One frame in, slightly less than 3 s remain, and rounding up still shows 3. After 1.5 s more,
  // nearly 1.5 s remain and show as 2.
  EXPECT_EQ(screen->Countdown()->text, "3");
  ASSERT_NE(screen->CloseButton(), nullptr);
  EXPECT_FALSE(screen->CloseButton()->GetGameObject().ActiveInHierarchy());

  AdvanceSeconds(1.5f);
  EXPECT_EQ(screen->Countdown()->text, "2");
  // Neither a tap on the corner nor a click that reaches the hidden button closes the clip early.
  TapCloseCorner();
  screen->CloseButton()->onClick.Raise();
  EXPECT_TRUE(house.IsPlaying());
  EXPECT_EQ(recorder.dismissals, 0);
  EXPECT_EQ(recorder.rewards, 0);

  // Together with the earlier 1.5 s this passes the 3 s clip by about half a second.
  AdvanceSeconds(2.f);
  EXPECT_TRUE(house.CanClose());
  EXPECT_EQ(recorder.rewards, 1);
  EXPECT_EQ(recorder.dismissals, 0) << "with a viewer the ad waits for the close button";
  EXPECT_TRUE(screen->CloseButton()->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(screen->Countdown()->GetGameObject().ActiveInHierarchy());

  AdvanceSeconds(5.f);
  EXPECT_EQ(recorder.rewards, 1) << "the end rewards once however long the player stays";
  TapCloseCorner();
  EXPECT_EQ(recorder.dismissals, 1);
  EXPECT_EQ(recorder.rewards, 1);
  EXPECT_FALSE(house.IsPlaying());
  // The dismissal is checked right after the tap, the removal of the screen's objects one frame
  // later.
  Step();
  EXPECT_EQ(screen->Screen(), nullptr);
  EXPECT_EQ(world.FindByPath(HouseVideoScreen::ROOT_NAME), nullptr);
}

TEST_F(HouseVideoScreenTest, PictureGrowsAndDriftsOverTheClip) {
  house.ShowRewardedAd("unit");
  Advance(1);
  ASSERT_NE(screen->Picture(), nullptr);
  // Taken after the first frame, when the screen exists and the motion has barely begun. The test
  // compares against these values, so it doesn't depend on the layout's sizes.
  const engine::Vec2 start = screen->Picture()->sizeDelta;
  const float startX = screen->Picture()->anchoredPosition.x;
  AdvanceSeconds(kClip);
  EXPECT_GT(screen->Picture()->sizeDelta.x, start.x);
  EXPECT_GT(screen->Picture()->anchoredPosition.x, startX);
}

TEST(HouseVideoScreenRules, CountdownShowsWholeSecondsRoundedUp) {
  const struct {
    float remaining;
    const char* shown;
  } cases[] = {{5.f, "5"}, {4.01f, "5"}, {4.f, "4"}, {0.5f, "1"}, {0.f, "0"}, {-2.f, "0"}};
  for (const auto& c : cases) EXPECT_EQ(HouseVideoScreen::CountdownText(c.remaining), c.shown) << c.remaining;
}

// Zoom runs in a straight line from 1 to 1.12 and pan from -40 to 40. Halfway gives 1.06 and 0,
// and progress outside 0 to 1 is held at the nearer end.
TEST(HouseVideoScreenRules, ZoomAndPanAcrossTheClip) {
  const struct {
    float progress, zoom, pan;
  } cases[] = {{-1.f, 1.f, -40.f}, {0.f, 1.f, -40.f}, {0.5f, 1.06f, 0.f}, {1.f, 1.12f, 40.f}, {2.f, 1.12f, 40.f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(HouseVideoScreen::ZoomAt(c.progress), c.zoom, 1e-5f) << c.progress;
    EXPECT_NEAR(HouseVideoScreen::PanAt(c.progress), c.pan, 1e-4f) << c.progress;
  }
}

}  // namespace
}  // namespace vantora_ui_test
