// The ad flow's boxes through the real panel manager: the waiting box around a slow fill, the "SID_NO_ADS" box
// when nothing fills, the player's stop; and the waiting box's own button order.
#include "game/ads/Ads.h"
#include "game/core/Game.h"
#include "game/platform/FakeAdProvider.h"
#include "game/ui/panels/AdsPanelHooks.h"
#include "game/ui/panels/WaitForAdUI.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// The waiting box as its template wires it: a dimming background at 45 %, the inner panel, the stop button.
std::shared_ptr<engine::ObjectTemplate> WaitTemplate() {
  // The unique_ptr owns the root until the last line moves it into the template. The children hang
  // under the root through their parent argument, so the raw pointers taken here stay good only as
  // long as that tree lives.
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "WaitForAdsPanel"));
  auto* panel = root->AddComponent<WaitForAdUI>();
  engine::GameObject* bcgr = Node(root.get(), "Background", true);
  bcgr->GetComponent<engine::UIImage>()->color = {0.118f, 0.165f, 0.29f, 0.45f};
  engine::GameObject* inner = Node(root.get(), "InnerPanel", true);
  engine::GameObject* stop = Node(inner, "StopButton", true);
  panel->BcgrImage = bcgr->GetComponent<engine::UIImage>();
  panel->InnerPanel = inner->GetComponent<engine::RectTransform>();
  panel->CloseButton = stop->AddComponent<engine::Button>();
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

// Builds the real ad flow on a fake provider. Time moves only through the step calls, so the tests
// place themselves just before and just after a deadline.
class AdsPanelsTest : public PanelWorld {
 protected:
  // The pointer is set in the constructor, so it is already there when SetUp runs the base set-up
  // and then builds the ad wrapper.
  AdsPanelsTest() { adProvider = &provider; }
  void SetUp() override {
    PanelWorld::SetUp();
    templates["WaitForAdsPanel"] = WaitTemplate();
    world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();  // before Game, as at start-up
    game = world.CreateObject("Game")->AddComponent<Game>();
    ads = &Ads::AddToStartupScene(world, *game, nullptr);
    game->Hooks.initAds();
    InstallAdsPanelHooks(*ads);
    // The ping answers true before its routine ends, so a request gets past the connection
    // question without a network and the tests see only the ad wait.
    ads->Hooks.ping = [](std::function<void(bool)> callback) -> engine::Routine {
      callback(true);
      co_return;
    };
    Step();
  }
  // The world outlives this fixture's provider: the ad wrapper goes first.
  void TearDown() override { world.DestroyImmediate(game->Owner()); }
  void Request() {
    ads->TryShowAd([this](bool, const Ads::PuzzleData*) { ++finishes; }, [this] { ++dismissed; }, Ads::HINT, true,
                   nullptr);
    Step();
  }
  // Searches the world afresh on each call. A box is destroyed after its fade, so a list or
  // pointer kept across a long step could name an object that is gone.
  std::vector<WaitForAdUI*> Boxes() { return world.FindObjectsOfType<WaitForAdUI>(true); }
  std::vector<InfoPanel*> Infos() { return world.FindObjectsOfType<InfoPanel>(true); }

  FakeAdProvider provider;
  Game* game = nullptr;
  Ads* ads = nullptr;
  int finishes = 0, dismissed = 0;
};

TEST_F(AdsPanelsTest, WaitingBoxOpensAndClosesAroundASlowFill) {
  Request();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0]->IsPopUp);
  EXPECT_EQ(Boxes()[0]->GetTransform().Parent(), &safeArea->GetTransform()) << "a pop-up sits in the safe area";
  EXPECT_EQ(OpenPanels(), 1u);

  // At 4 s nothing has filled. The provider turns ready between two checks, and 0.6 s more takes
  // the clock past 4.5 s, where the next check finds the ad.
  StepSeconds(4.f);
  EXPECT_EQ(provider.shows, 0);
  provider.ready = true;
  StepSeconds(0.6f);  // the 4.5 s check
  EXPECT_EQ(provider.shows, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0]->Closing()) << "the box plays its exit while the ad comes up";
  StepSeconds(0.7f);
  EXPECT_TRUE(Boxes().empty()) << "the manager destroys the box after its fade";
  EXPECT_EQ(OpenPanels(), 0u);
  EXPECT_TRUE(Infos().empty());
  EXPECT_EQ(dismissed, 0);
}

TEST_F(AdsPanelsTest, NeverFillShowsTheNoAdsBoxAfterTheWait) {
  Request();
  // The wait ends at about 15 s: 14.9 s still shows an open box, and 0.2 s more crosses the limit
  // and brings up the information box.
  StepSeconds(14.9f);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(Boxes()[0]->Closing());
  StepSeconds(0.2f);
  ASSERT_EQ(Infos().size(), 1u);
  ASSERT_TRUE(Infos()[0]->InfoLabel);
  // No locale table in this world: the box shows the key itself.
  EXPECT_EQ(Infos()[0]->InfoLabel->text, "SID_NO_ADS");
  StepSeconds(0.7f);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(OpenPanels(), 1u) << "only the information box stays";
  EXPECT_EQ(provider.shows, 0);
}

TEST_F(AdsPanelsTest, StopButtonEndsTheWaitSoALaterAdIsNotShown) {
  Request();
  ASSERT_EQ(Boxes().size(), 1u);
  StepSeconds(7.f);
  Boxes()[0]->CloseButton->onClick.Raise();
  EXPECT_FALSE(ads->AnalyticsInfo.has_value()) << "the flow's cancel runs before the box closes";
  EXPECT_TRUE(Boxes()[0]->Closing());
  // The provider is ready from 7 s on, and 10 s more runs to 17 s, beyond the 15 s limit. Both
  // possible ends of a live wait, the ad and the no-ads box, would have shown up by then.
  provider.ready = true;
  StepSeconds(10.f);
  EXPECT_EQ(provider.shows, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Infos().empty()) << "a stopped wait shows no \"SID_NO_ADS\"";
}

TEST_F(AdsPanelsTest, WaitingBoxButtonRunsTheCancelBeforeItsOwnClose) {
  std::vector<std::string> order;
  // The callback reads the box's closing state at the moment it runs, so the recorded word itself
  // tells which of the two came first.
  auto* box = ui->ShowNoAdsPanel([&] { order.push_back(Boxes()[0]->Closing() ? "cancel-after-close" : "cancel"); });
  ASSERT_NE(box, nullptr);
  auto* panel = dynamic_cast<WaitForAdUI*>(box);
  ASSERT_NE(panel, nullptr);
  panel->CloseButton->onClick.Raise();
  // Comparing the whole list checks two things: the cancel ran once, and it ran while the box was
  // still open.
  EXPECT_EQ(order, (std::vector<std::string>{"cancel"}));
  EXPECT_TRUE(panel->Closing());
  StepSeconds(BasePanel::CLOSE_FADE_SEC + 0.1f);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(OpenPanels(), 0u);
}

}  // namespace
}  // namespace vantora_ui_test
