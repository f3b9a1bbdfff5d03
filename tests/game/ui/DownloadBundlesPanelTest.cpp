// The pack download dialog against the local content server: the connection check, the bar following the body,
// stopping, the server's faults and a whole download that leaves the pack registered and playable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/panels/DownloadBundlesPanel.h"
#include "game/ui/panels/InfoPanel.h"
#include "game/ui/startup/StartupCanvas.h"
#include "tests/game/assets/RemoteContent.h"

namespace Vantora {
namespace {

using engine::LogLevel;
using remote_test::PackBytes;

// Runs the download dialog from question to finished pack: a test publishes pack bytes on the
// server, Open builds the scene and shows the dialog, and button presses are followed by stepping
// until a condition holds. The faults passed to Open shape how the server answers. Tests that need
// a body publish it before opening. The end of the dialog is seen through the panel reference,
// which turns false once the object is destroyed. The two text tests at the end call the static
// formatters without any scene.
const std::filesystem::path kGeneralUi = std::filesystem::path(VANTORA_BINARY_DIR) / "content/packaged/general_ui";

class DownloadBundlesPanelTest : public remote_test::RemoteContentTest {
 protected:
  void SetUp() override {
    RemoteContentTest::SetUp();
    // Skipping inside SetUp also keeps the test body from running, so a tree without the built
    // bundle reports skips instead of failures.
    if (!std::filesystem::exists(kGeneralUi)) GTEST_SKIP() << "no built general_ui bundle";
    std::ifstream in(kGeneralUi, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    Package("general_ui", {text.begin(), text.end()});
    RegisterGameUIComponents();
  }

  // The dialog for pack_4 in a scene with the start-up canvas, after the asset manager's start-up.
  // `fromCard`: opened by the gallery card's button, where the player already said yes.
  void Open(std::vector<std::string> faults = {}, bool offline = false, int trickle = 0, bool fromCard = false) {
    Begin(std::move(faults), offline, trickle);
    AddCatalogue({"pack_4"}, catalogPuzzles);
    engine::TweenSystem::Of(world);
    StartupCanvas::Build(world);
    ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
    StartUp();
    if (fromCard)
      ui->StartPackDownload("pack_4");
    else
      ui->ShowDownloadPopupPanel("pack_4");
    ASSERT_EQ(ui->Panels.size(), 1u);
    panel = dynamic_cast<DownloadBundlesPanel*>(ui->Panels.back().Get());
    ASSERT_TRUE(panel) << "the template carries no download panel";
    StepFor(std::chrono::milliseconds(100));
  }
  static bool Active(const engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
  void Press(engine::Button* button) {
    ASSERT_TRUE(Active(button));
    button->onClick.Raise();
  }
  // Waits until the body is on its way and the bar shows part of it.
  void WaitForPartialProgress() {
    ASSERT_TRUE(RunUntil([&] { return panel->downloadSlider->Value() > 0.f; })) << "no progress reached the bar";
    EXPECT_LT(panel->downloadSlider->Value(), 1.f);
  }

  // The box the player is left with, when it says `text`.
  bool ShowsInfo(const std::string& text) const {
    if (ui->Panels.size() != 1) return false;
    auto* info = dynamic_cast<InfoPanel*>(ui->Panels.back().Get());
    return info && info->InfoLabel->GetText() == text;
  }

  std::vector<std::string> catalogPuzzles;  // the puzzles the catalogue lists for pack_4
  UIManager* ui = nullptr;
  // A checked reference rather than a raw pointer: the tests keep asking it after the dialog may
  // have been destroyed.
  engine::Ref<DownloadBundlesPanel> panel;
};

TEST_F(DownloadBundlesPanelTest, OpensInItsQuestionState) {
  Publish("pack_4", PackBytes("v1-"));
  Open();
  EXPECT_TRUE(panel->IsPopUp);
  EXPECT_EQ(panel->PackUID, "pack_4");
  EXPECT_EQ(panel->packNameLabel->GetText(), "SID_DOWNLOAD");
  EXPECT_TRUE(Active(panel->questionLabel.Get()));
  EXPECT_TRUE(Active(panel->yesButton.Get()));
  EXPECT_TRUE(Active(panel->noButton.Get()));
  EXPECT_FALSE(Active(panel->stopDownloadButton.Get()));
  EXPECT_FALSE(Active(panel->downloadSlider.Get()));
  EXPECT_FALSE(panel->downloadSlider->interactable) << "the bar is a display";
}

// The card asked already: the dialog opens on the bar, never on the question, and only a failure brings the
// question back (to try again).
TEST_F(DownloadBundlesPanelTest, FromTheCardItDownloadsWithoutAskingAgain) {
  Publish("pack_4", PackBytes("v1-"));
  Open({"trickle:pack_4"}, false, 100000, /*fromCard=*/true);
  EXPECT_FALSE(Active(panel->questionLabel.Get()));
  EXPECT_FALSE(Active(panel->yesButton.Get()));
  EXPECT_FALSE(Active(panel->noButton.Get()));
  EXPECT_TRUE(Active(panel->downloadSlider.Get()));
  EXPECT_TRUE(Active(panel->stopDownloadButton.Get()));
  WaitForPartialProgress();
  EXPECT_FALSE(Active(panel->yesButton.Get()));
  ASSERT_TRUE(RunUntil([&] { return Registered("pack_4") != nullptr; }));
}

TEST_F(DownloadBundlesPanelTest, FromTheCardOfflineItAsksOnlyToTryAgain) {
  Publish("pack_4", PackBytes("v1-"));
  Open({}, /*offline=*/true, 0, /*fromCard=*/true);
  ASSERT_TRUE(RunUntil([&] { return Active(panel->yesButton.Get()); }));
  EXPECT_EQ(panel->questionLabel->GetText(), "SID_DOWNLOAD_FAILED");
  EXPECT_FALSE(Active(panel->downloadSlider.Get()));
  EXPECT_EQ(ui->Panels.size(), 1u) << "no information box over the dialog";
}

// A failed connectivity check is said in the dialog itself (no box stacked over it), and only a check with an
// address of its own may call it a missing internet: one against the content server only tells the server is
// out of reach.
class DownloadBundlesPanelCheckTest : public DownloadBundlesPanelTest,
                                      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(DownloadBundlesPanelCheckTest, AFailedCheckIsSaidInTheDialogAndNamesWhatItKnows) {
  const auto [pingAddress, said] = GetParam();
  services.pingAddress = pingAddress;
  Open({}, /*offline=*/true);
  Press(panel->yesButton.Get());
  ASSERT_TRUE(RunUntil([&] { return panel->questionLabel->GetText() == said; })) << panel->questionLabel->GetText();
  EXPECT_EQ(ui->Panels.size(), 1u) << "no information box over the dialog";
  // The question stays, so the player may try again or decline.
  EXPECT_TRUE(Active(panel->questionLabel.Get()));
  EXPECT_TRUE(Active(panel->yesButton.Get()));
  EXPECT_FALSE(Active(panel->downloadSlider.Get()));
  EXPECT_FALSE(panel->Downloading());
  EXPECT_FALSE(Downloader().IsLoadingBundles());
  EXPECT_FALSE(Registered("pack_4"));
}

INSTANTIATE_TEST_SUITE_P(Checks, DownloadBundlesPanelCheckTest,
                         ::testing::Values(std::pair{"", "SID_DOWNLOAD_FAILED"},
                                           std::pair{"http://127.0.0.1:1/", "SID_NO_INTERNET"}));

TEST_F(DownloadBundlesPanelTest, TheBarFollowsTheBodyAndTheWholePackIsRegisteredAndPlayable) {
  // Larger than a text manifest may be: the size probe must still read the length.
  const auto bytes = PackBytes("v1-", 90000);
  ASSERT_GT(bytes.size(), 1u << 20);
  Publish("pack_4", bytes);
  Open({"trickle:pack_4"}, false, 600000);
  engine::ScopedLogCapture log;
  Press(panel->yesButton.Get());
  ASSERT_TRUE(RunUntil([&] { return Active(panel->downloadSlider.Get()); }));
  EXPECT_FALSE(Active(panel->questionLabel.Get()));
  EXPECT_FALSE(Active(panel->yesButton.Get()));
  EXPECT_FALSE(Active(panel->noButton.Get()));
  EXPECT_TRUE(Active(panel->stopDownloadButton.Get()));
  WaitForPartialProgress();
  EXPECT_EQ(panel->percentageLabel->GetText().rfind("SID_DOWNLOADING ", 0), 0u);
  EXPECT_TRUE(Active(panel->sizeLabel.Get()));
  EXPECT_NE(panel->sizeLabel->GetText().find(DownloadBundlesPanel::SizeText(0, bytes.size()).substr(6)),
            std::string::npos)
      << panel->sizeLabel->GetText();

  ASSERT_TRUE(RunUntil([&] { return panel->questionLabel->GetText() == "SID_PACK_READY"; }))
      << "the dialog says the pack is ready";
  EXPECT_TRUE(Active(panel->questionLabel.Get()));
  EXPECT_FALSE(Active(panel->stopDownloadButton.Get()));
  ASSERT_TRUE(RunUntil([&] { return !panel; })) << "the dialog did not close";
  EXPECT_TRUE(ui->Panels.empty());
  ASSERT_TRUE(Registered("pack_4"));
  EXPECT_EQ(Registered("pack_4")->Version(), remote_test::VersionOf(bytes));
  EXPECT_TRUE(assets->GetPuzzleFromBundle("fox", "pack_4"));
  EXPECT_EQ(Cache().GetCachedVersions("pack_4"), std::vector<engine::Hash128>{remote_test::VersionOf(bytes)});
  EXPECT_TRUE(log->Contains("Downloaded pack_4 size of " + std::to_string(bytes.size()), LogLevel::Warning));
}

TEST_F(DownloadBundlesPanelTest, StopMidBodyRegistersNothingAndCloses) {
  Publish("pack_4", PackBytes("v1-"));
  Open({"trickle:pack_4"}, false, 40000);
  engine::ScopedLogCapture log;
  Press(panel->yesButton.Get());
  WaitForPartialProgress();
  Press(panel->stopDownloadButton.Get());
  // Checked without a step in between, so the stop press itself has to end the loading.
  EXPECT_FALSE(Downloader().IsLoadingBundles());
  ASSERT_TRUE(RunUntil([&] { return !panel; })) << "the dialog did not close";
  EXPECT_TRUE(ui->Panels.empty());
  // Keeps the world running after the dialog has gone, so a transfer that carried on would still
  // show up in the checks below.
  StepFor(std::chrono::milliseconds(500));
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_FALSE(log->Contains("Downloaded pack_4"));
  EXPECT_EQ(FilesInCache(), 0u) << "nothing half-written is kept";
}

TEST_F(DownloadBundlesPanelTest, NoAndNoAgainWhileClosingCloseOnce) {
  Publish("pack_4", PackBytes("v1-"));
  Open();
  Press(panel->noButton.Get());
  EXPECT_TRUE(panel->Closing());
  // Raised directly and not through Press, since the button need not be visible while the dialog
  // closes.
  panel->noButton->onClick.Raise();
  ASSERT_TRUE(RunUntil([&] { return !panel; }));
  EXPECT_TRUE(ui->Panels.empty());
  EXPECT_EQ(server->CountRequests("HEAD", "/"), 0u) << "declining checks no connection";
}

TEST_F(DownloadBundlesPanelTest, StopWithNoDownloadRunningStillCloses) {
  Publish("pack_4", PackBytes("v1-"));
  Open();
  // The stop button is hidden in the question state, where Press would refuse it, so the handler
  // is called directly.
  panel->OnStopDownloadClick();
  ASSERT_TRUE(RunUntil([&] { return !panel; }));
  EXPECT_TRUE(ui->Panels.empty());
  EXPECT_EQ(server->CountRequests("GET", "/pack_4"), 0u);
}

TEST_F(DownloadBundlesPanelTest, DestroyedMidDownloadItsListenerGoesAndThePackStillArrives) {
  Publish("pack_4", PackBytes("v1-"));
  Open({"trickle:pack_4"}, false, 100000);
  Press(panel->yesButton.Get());
  WaitForPartialProgress();
  // Confirms that a listener was there before; otherwise the empty event after the destruction
  // would prove nothing.
  EXPECT_FALSE(Downloader().downloadProgressEvent.Empty());
  // Destroys the object without the normal close, so the listener has to be removed as part of the
  // destruction. Left in place, it would be called for a dialog that no longer exists.
  world.DestroyImmediate(&panel->GetGameObject());
  EXPECT_TRUE(Downloader().downloadProgressEvent.Empty()) << "later progress reaches no one";
  // The download belongs to the downloader and not to the dialog, so it runs on to registration.
  ASSERT_TRUE(RunUntil([&] { return Registered("pack_4") != nullptr; }));
}

// The server's faults: a clear log line, nothing registered or cached, and the dialog says the pack cannot be
// downloaded right now, back at its question (yes tries again, no closes it).
struct FaultCase {
  const char* fault;
  const char* logLine;
};

class DownloadBundlesPanelFaultTest : public DownloadBundlesPanelTest,
                                      public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadBundlesPanelFaultTest, LogsKeepsNothingAndEndsAsTheDialogShould) {
  Publish("pack_4", PackBytes("v1-"));
  Open({GetParam().fault});
  engine::ScopedLogCapture log;
  Press(panel->yesButton.Get());
  ASSERT_TRUE(RunUntil([&] { return log->Contains(GetParam().logLine); })) << "no log line " << GetParam().logLine;
  StepFor(std::chrono::milliseconds(900));
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_FALSE(Downloader().IsLoadingBundles());
  EXPECT_EQ(FilesInCache(), 0u) << "nothing half-written is kept";
  ASSERT_TRUE(panel) << "the dialog stays to say so";
  EXPECT_EQ(panel->questionLabel->GetText(), "SID_DOWNLOAD_FAILED");
  EXPECT_TRUE(log->Contains("cannot be downloaded right now", LogLevel::Warning));
  EXPECT_FALSE(Active(panel->stopDownloadButton.Get()));
  EXPECT_FALSE(Active(panel->downloadSlider.Get()));
  EXPECT_TRUE(Active(panel->yesButton.Get()));
  Press(panel->noButton.Get());
  ASSERT_TRUE(RunUntil([&] { return !panel; }));
  EXPECT_TRUE(ui->Panels.empty());
}

// Right hashes, a puzzle that does not build: the pack is not registered and the dialog says it cannot be had
// now, back at its question.
TEST_F(DownloadBundlesPanelTest, APackWhosePuzzlesDoNotBuildIsNotRegisteredAndTheDialogSaysSo) {
  Publish("pack_4", remote_test::PuzzlePackBytes("v1-", remote_test::Broken::Template));
  catalogPuzzles = {"fox"};
  Open();
  Press(panel->yesButton.Get());
  ASSERT_TRUE(RunUntil([&] { return panel && panel->questionLabel->GetText() == "SID_DOWNLOAD_FAILED"; }));
  EXPECT_TRUE(Active(panel->yesButton.Get()));
  EXPECT_FALSE(Registered("pack_4"));
  EXPECT_EQ(FilesInCache(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadBundlesPanelFaultTest,
                         ::testing::Values(FaultCase{"500:pack_4", "Error loading bundle. Error = "},
                                           FaultCase{"truncate:pack_4", "Error loading bundle. Error = "},
                                           FaultCase{"404:pack_4", "Error loading bundle. Error = "},
                                           FaultCase{"flip:pack_4", "Unable to download bundle pack_4"}));

TEST(DownloadBundlesPanelText, PercentageIsTheWholePartCutTowardZero) {
  struct Case {
    float progress;
    const char* shown;
  };
  for (const Case& c : {Case{0.f, "Downloading 0%"}, Case{0.009f, "Downloading 0%"}, Case{0.5f, "Downloading 50%"},
                        Case{0.999f, "Downloading 99%"}, Case{1.f, "Downloading 100%"}})
    EXPECT_EQ(DownloadBundlesPanel::PercentageText("Downloading", c.progress), c.shown) << c.progress;
}

TEST(DownloadBundlesPanelText, SizeInKilobytesBelowATenthOfAMegabyteElseMegabytes) {
  struct Case {
    uint64_t downloaded, total;
    const char* shown;
  };
  for (const Case& c : {Case{0, 99999, "0 / 99 KB"}, Case{45000, 80000, "45 / 80 KB"}, Case{0, 100000, "0.0 / 0.1 MB"},
                        Case{449999, 2200000, "0.4 / 2.2 MB"}, Case{2260000, 2260000, "2.3 / 2.3 MB"}})
    EXPECT_EQ(DownloadBundlesPanel::SizeText(c.downloaded, c.total), c.shown);
  // The units follow the interface language.
  const SizeUnits russian{"\u041a\u0411", "\u041c\u0411"};
  EXPECT_EQ(DownloadBundlesPanel::SizeText(45000, 80000, russian), "45 / 80 \u041a\u0411");
  EXPECT_EQ(DownloadBundlesPanel::SizeText(449999, 2200000, russian), "0.4 / 2.2 \u041c\u0411");
  EXPECT_EQ(PackViewContainer::PackSizeText(2260000, russian), "2.3 \u041c\u0411");
}

}  // namespace
}  // namespace Vantora
