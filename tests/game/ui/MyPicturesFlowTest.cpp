// From the "+" tile to a stored picture and back out with delete, through the flow's stages: the chooser
// (a fixed answer here), reading, the crop screen, the bake on its worker, the store, and the messages of
// what goes wrong. The gallery's rebuild is the flow's OnPicturesChanged, counted here.
#include "game/ui/my_pictures/MyPicturesFlow.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log/Log.h"
#include "game/bake/PictureDecoder.h"
#include "game/core/MyPictures.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/FixedPictureChooser.h"
#include "game/ui/my_pictures/PictureCropPanel.h"
#include "game/ui/panels/ConfirmPanel.h"
#include "tests/game/ui/PanelWorld.h"
#include "tests/support/TestPictures.h"

namespace vantora_ui_test {
namespace {

namespace fs = std::filesystem;

// Left half red, right half blue: where the frame sits shows in the stored picture.
baker::Image RedBlue(int w, int h) {
  baker::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.At(x, y);
      // The halving is by whole pixels: at width 400, columns 0 to 199 are red and 200 to 399
      // blue.
      p[0] = x < w / 2 ? 220 : 20;
      p[1] = 30;
      p[2] = x < w / 2 ? 20 : 220;
      p[3] = 255;
    }
  return img;
}

// Runs the real flow on a folder of its own for each test. Source pictures go into "in" and the
// store into "data", and `changes` counts how often the flow reports a changed gallery.
class MyPicturesFlowTest : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    // The process id and the test's name keep test runs in parallel processes out of each other's
    // files. Process ids come round again, so whatever an earlier run left under the same name is
    // cleared first.
    dir = fs::temp_directory_path() / ("vantora-flow-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Only "in" is created. The "data" folder is merely named, so pictures found there were put
    // there by the code under test.
    fs::create_directories(dir / "in");
    flow = &MyPicturesFlow::Of(world);
    flow->DataFolder = dir / "data";
    flow->OnPicturesChanged = [this] { ++changes; };
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Picture(const std::string& name, const std::vector<uint8_t>& bytes) {
    test_pictures::Write(dir / "in" / name, bytes);
    return dir / "in" / name;
  }
  // No answer with an available chooser means the player cancelled. With `available` false there
  // is no chooser to ask at all, and the flow has to tell these two apart.
  void Choose(std::optional<fs::path> answer, bool available = true) {
    flow->Chooser = std::make_shared<FixedPictureChooser>(std::move(answer), available);
  }
  // Steps until the flow reaches `stage` (the workers run in real time), at most a few seconds.
  bool StepUntil(MyPicturesFlow::Stage stage) {
    // The sleeps alone add up to at least 4 s over 2000 passes, which gives the workers real time
    // to finish. A stage already reached returns without a step, and the check after the loop
    // catches a change made by the last step.
    for (int i = 0; i < 2000; ++i) {
      if (flow->CurrentStage() == stage) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return flow->CurrentStage() == stage;
  }
  // Gives an empty text when no info panel is open, which is what the cancelled case expects.
  std::string InfoText() {
    engine::GameObject* label = world.FindByPath("Canvas/SafeArea/InfoPanel/InnerPanel/InfoLabel");
    return label ? label->GetComponent<engine::Text>()->GetText() : std::string();
  }
  // Opens a new store object on the folder at each call, so no answer is carried over from before
  // a change.
  MyPictures Store() { return MyPictures(dir / "data"); }

  fs::path dir;
  MyPicturesFlow* flow = nullptr;
  int changes = 0;
};

TEST_F(MyPicturesFlowTest, ChosenPictureIsBakedWithTheFrameAndDifficultyOfTheCropScreen) {
  Choose(Picture("rb.png", test_pictures::Png(RedBlue(400, 200))));
  flow->AddPicture();
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Cropping));
  PictureCropPanel* panel = flow->CropPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Difficulty(), MyPicturesFlow::kDefaultDifficulty);
  EXPECT_EQ(OpenPanels(), 1u);
  // The frame over the blue half only: zoomed in twice and dragged to the right edge.
  panel->ZoomBy(2.f);
  // The move is far larger than the picture, so the crop has to stop at the right edge by itself.
  // The corner checks on the stored picture below show that it did.
  panel->MoveBy({1000, 0});
  panel->SetDifficulty(2);
  panel->Make();
  // Checked without a step in between: Make has to switch the panel to its baking look within the
  // call, while the bake itself is still to finish.
  EXPECT_TRUE(panel->IsBaking());
  EXPECT_TRUE(world.FindByPath("Canvas/SafeArea/PictureCropPanel/InnerPanel/ProgressBar")->ActiveSelf());
  EXPECT_FALSE(world.FindByPath("Canvas/SafeArea/PictureCropPanel/InnerPanel/MakeButton")->ActiveSelf());
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Idle));
  EXPECT_EQ(changes, 1);
  const MyPictures store = Store();
  ASSERT_EQ(store.Pictures().size(), 1u);
  EXPECT_EQ(store.Pictures()[0].difficulty, 2);
  // The file is read back and decoded, so the test judges what was really stored and not what the
  // crop screen held.
  std::ifstream in(store.PicturePath(store.Pictures()[0].uid), std::ios::binary);
  const baker::DecodeResult small = baker::DecodePicture(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(small.picture);
  const baker::Image& img = small.picture->image;
  // The two left corners would be the first to show red if the frame sat too far left. The limits
  // leave 40 levels for scaling and encoding: red is 20 in the blue half and must stay below 60,
  // blue is 220 and must stay above 180.
  for (const auto& [x, y] : {std::pair{0, 0}, {img.width - 1, img.height - 1}, {0, img.height - 1}}) {
    EXPECT_LT(img.At(x, y)[0], 60) << "no red in the frame at " << x << "," << y;
    EXPECT_GT(img.At(x, y)[2], 180);
  }
  // The panel's exit takes time, so it may still be there when the flow is idle again.
  StepSeconds(1.f);
  EXPECT_EQ(world.FindByPath("Canvas/SafeArea/PictureCropPanel"), nullptr) << "the crop screen closes";
}

TEST_F(MyPicturesFlowTest, WhatGoesWrongIsSaidAndNothingIsStored) {
  engine::ScopedLogCapture log;
  const struct {
    const char* what;
    std::optional<fs::path> answer;
    bool available;
    const char* said;  // "" when nothing is said
  } cases[] = {
      {"no chooser", std::nullopt, false, "No file chooser on this system. Drop a picture on the window instead."},
      {"cancelled", std::nullopt, true, ""},
      {"not a picture", Picture("notes.png", {'h', 'e', 'l', 'l', 'o'}), true,
       "This is not a picture. Choose a PNG, JPEG or WebP file."},
      {"gone", dir / "in" / "nothing.jpg", true, "The picture is gone. Was it moved or deleted?"},
      {"a folder", dir / "in", true, "That is a folder, not a picture."},
  };
  // The expected messages are the English texts of the game's own label tables, so a locale must
  // be running before the first case. The loader and the language are set before Initialize.
  engine::GameObject* localeObject = world.CreateObject("Locale");
  auto* locale = localeObject->AddComponent<LocaleManager>();
  locale->SetResourceLoader([](std::string_view name) -> std::optional<std::string> {
    std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/" + std::string(name) + ".json");
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  });
  locale->SetSystemLanguage("en");
  locale->Initialize();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(c.answer, c.available);
    flow->AddPicture();
    ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Idle));
    Step(2);
    EXPECT_EQ(InfoText(), c.said);
    EXPECT_EQ(world.FindByPath("Canvas/SafeArea/PictureCropPanel"), nullptr);
    // Closes the message and lets its exit finish, or the next case would read the old text. After
    // the cancelled case there is no message, and the call does nothing.
    ui->CloseTopPanel();
    StepSeconds(1.f);
  }
  EXPECT_TRUE(Store().Pictures().empty());
  // Stricter than an empty list: a failed import must not even leave an index file behind.
  EXPECT_FALSE(fs::exists(dir / "data" / MyPictures::FOLDER / MyPictures::INDEX_FILE));
  EXPECT_EQ(changes, 0);
}

TEST_F(MyPicturesFlowTest, LeavingTheCropScreenStoresNothingAndADropWaitsItsTurn) {
  const fs::path a = Picture("a.png", test_pictures::Png(test_pictures::MakePhoto(300, 200)));
  const fs::path b = Picture("b.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(200, 300)));
  flow->OpenFile(a);
  flow->OpenFile(b);  // dropped while the first is read
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Cropping));
  // Held by its life token: the second panel may be given the first one's freed memory.
  engine::Ref<PictureCropPanel> first = flow->CropPanel();
  ASSERT_TRUE(first.IsAlive());
  ui->CloseTopPanel();  // the back key
  // The second comes up once the first is left.
  for (int i = 0;
       i < 600 && (first.IsAlive() || flow->CurrentStage() != MyPicturesFlow::Stage::Cropping || !flow->CropPanel());
       ++i) {
    // The loop waits for three things together. Just after the back key the stage can still be
    // Cropping on behalf of the first panel, so the stage alone would not show that the second one
    // has come up.
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(flow->CurrentStage(), MyPicturesFlow::Stage::Cropping);
  ASSERT_FALSE(first.IsAlive());
  ASSERT_NE(flow->CropPanel(), nullptr);
  flow->CropPanel()->Make();
  ui->CloseTopPanel();  // ignored while baking
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Idle));
  // One picture and one change: the first file was left on the crop screen, and the back key could
  // not stop the bake of the second.
  EXPECT_EQ(Store().Pictures().size(), 1u);
  EXPECT_EQ(changes, 1);
}

TEST_F(MyPicturesFlowTest, DeleteAsksFirstAndOnlyYesRemoves) {
  Choose(Picture("p.png", test_pictures::Png(test_pictures::MakePhoto(300, 300))));
  flow->AddPicture();
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Cropping));
  flow->CropPanel()->Make();
  ASSERT_TRUE(StepUntil(MyPicturesFlow::Stage::Idle));
  StepSeconds(1.f);
  ASSERT_EQ(Store().Pictures().size(), 1u);
  const std::string uid = Store().Pictures()[0].uid;
  // Adding the picture has already raised the counter, so the deletion is measured from here.
  const int before = changes;

  // No comes first and on the same picture, so the second round can only succeed if the first left
  // the picture in place.
  for (const bool yes : {false, true}) {
    flow->AskDelete(uid);
    Step();
    auto* box = world.FindByPath("Canvas/SafeArea/ConfirmPanel")->GetComponent<ConfirmPanel>();
    ASSERT_NE(box, nullptr);
    (yes ? box->YesButton : box->NoButton)->onClick.Raise();
    StepSeconds(1.f);
    EXPECT_EQ(world.FindByPath("Canvas/SafeArea/ConfirmPanel"), nullptr);
    EXPECT_EQ(Store().Pictures().size(), yes ? 0u : 1u);
  }
  // Only the round with yes may report a change. Its picture and its baked file both have to be
  // gone from the disk, not just from the list.
  EXPECT_EQ(changes, before + 1);
  EXPECT_FALSE(fs::exists(Store().BakedPath(uid)));
  EXPECT_FALSE(fs::exists(Store().PicturePath(uid)));
}

}  // namespace
}  // namespace vantora_ui_test
