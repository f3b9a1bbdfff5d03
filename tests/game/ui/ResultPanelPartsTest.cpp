// The small rules behind the result panel: the continue button's breathing, the square framing of the share
// picture's camera, and how the share note shows a path.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/motion/AttentionPulse.h"
#include "game/ui/sharing/PictureCamera.h"
#include "game/ui/sharing/ShareConfirmation.h"

namespace {

using Vantora::AttentionPulse;
using Vantora::PictureCamera;

// Checks three small pieces of the result panel apart from the panel itself. The pulse is tested
// first as a plain function of time and then as a component stepped in a world. The camera tests
// do the same: first the framing arithmetic, then a camera built from a main one on a portrait
// display. The share note is checked for its path shortening and then run through its whole life,
// from shown to faded out, and once more for a failed share.
TEST(AttentionPulseTest, BreathesFivePercentOverOnePointSixSeconds) {
  const std::pair<float, float> cases[] = {{0.f, 1.f}, {0.4f, 1.025f}, {0.8f, 1.05f}, {1.2f, 1.025f}, {1.6f, 1.f}};
  for (const auto& [seconds, scale] : cases) EXPECT_NEAR(AttentionPulse::ScaleAt(seconds), scale, 1e-4f) << seconds;
}

TEST(AttentionPulseTest, RunsWhileEnabledAndRestsAtOneWhenSwitchedOff) {
  engine::World world;
  engine::GameObject* button = world.CreateObject("Button");
  button->AddComponent<engine::RectTransform>();
  auto* pulse = button->AddComponent<AttentionPulse>();
  for (int i = 0; i < 48; ++i) world.Step(1.f / 60);  // 0.8 s: the widest point
  // The tolerance is wider than for the pure function, since the time here is a sum of 48 frame
  // steps.
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.05f, 2e-3f);
  // Switching off must put the scale back at once, so it is read before any step; the step after
  // it shows that the pulse no longer writes.
  pulse->SetEnabled(false);
  EXPECT_EQ(button->GetTransform().LocalScale().x, 1.f);
  world.Step(1.f / 60);
  EXPECT_EQ(button->GetTransform().LocalScale().x, 1.f);
}

TEST(PictureCameraTest, SquareKeepsTheWidthOfAPortraitScreenAndTheHeightOfALandscapeOne) {
  struct Case {
    float size, aspect, squareSize, fov, squareFov;
  };
  // Below an aspect of 1 the half height shrinks to the half width: 8.5 * 0.5625 = 4.78125. The
  // field of view shrinks through its tangent, not in proportion: tan 30° * 0.5625 = 0.325, whose
  // arc tangent is 18°, so 36° in all. From 1 upwards the height already fits and both values
  // stay.
  const Case cases[] = {
      {8.5f, 0.5625f, 4.78125f, 60.f, 36.0f},  // 1080 x 1920
      {8.5f, 0.75f, 6.375f, 60.f, 46.83f},     // 3 : 4
      {8.5f, 1.5f, 8.5f, 60.f, 60.f},          // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    EXPECT_NEAR(PictureCamera::SquareOrthographicSize(c.size, c.aspect), c.squareSize, 1e-4f);
    EXPECT_NEAR(PictureCamera::SquareFieldOfView(c.fov, c.aspect), c.squareFov, 0.05f);
  }
}

TEST(PictureCameraTest, CopiesTheMainCamerasPlaceAndProjectionAndStaysOff) {
  engine::World world;
  // The aspect comes from this display: 1080 / 1920 = 0.5625, which leads to the 4.78125 expected
  // below.
  world.AddSystem<engine::Display>().screen = engine::ScreenInfo{1080, 1920, 1.f};
  engine::GameObject* o = world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->GetTransform().SetPosition({1, 2, -20});
  auto* main = o->AddComponent<engine::Camera>();
  main->orthographic = true;
  main->orthographicSize = 8.5f;
  main->nearClipPlane = 0.1f;
  main->farClipPlane = 100.f;
  main->backgroundColor = engine::Color(0.5f, 0.6f, 0.7f);
  EXPECT_EQ(PictureCamera::CreateFrom(world, nullptr), nullptr);
  engine::Camera* picture = PictureCamera::CreateFrom(world, main);
  ASSERT_NE(picture, nullptr);
  // The copy is inactive and lacks the main camera's tag, so a lookup of the main camera cannot
  // land on it.
  EXPECT_FALSE(picture->Owner()->ActiveSelf());
  EXPECT_NE(picture->Owner()->Tag(), "MainCamera");
  EXPECT_EQ(engine::Camera::Main(world), main) << "the main camera stays the main one";
  EXPECT_EQ(picture->GetTransform().Position().z, -20.f);
  EXPECT_EQ(picture->GetTransform().Position().x, 1.f);
  EXPECT_TRUE(picture->orthographic);
  EXPECT_NEAR(picture->orthographicSize, 4.78125f, 1e-4f);
  EXPECT_EQ(picture->nearClipPlane, 0.1f);
  EXPECT_EQ(picture->farClipPlane, 100.f);
  EXPECT_EQ(picture->backgroundColor.g, 0.6f);
}

TEST(ShareConfirmationTest, PathsUnderTheHomeFolderStartWithATilde) {
  struct Case {
    const char* path;
    const char* home;
    const char* shown;
  };
  // The home folder must match whole names: /home/anna begins with the letters of /home/ann but
  // lies outside it. A trailing slash on the home folder makes no difference. An empty home or a
  // bare / shortens nothing, otherwise every absolute path would gain a tilde.
  const Case cases[] = {
      {"/home/ann/Pictures/Vantora/a.png", "/home/ann", "~/Pictures/Vantora/a.png"},
      {"/home/ann/Pictures/Vantora/a.png", "/home/ann/", "~/Pictures/Vantora/a.png"},
      {"/home/anna/Pictures/a.png", "/home/ann", "/home/anna/Pictures/a.png"},  // another user's folder
      {"/srv/pics/a.png", "/home/ann", "/srv/pics/a.png"},
      {"/home/ann/Pictures/a.png", "", "/home/ann/Pictures/a.png"},
      {"/home/ann/Pictures/a.png", "/", "/home/ann/Pictures/a.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(Vantora::ShareConfirmation::ShownPath(c.path, c.home), c.shown) << c.path;
}

TEST(ShareConfirmationTest, TheFolderIsShownByItsLastTwoNames) {
  struct Case {
    const char* picture;
    const char* shown;
  };
  // The file name is dropped and the path is normalised before the last two names are taken, so
  // Vantora/../Vantora counts as one folder and no .. is shown. A folder directly under the root
  // has just one name to show.
  const Case cases[] = {
      {"/home/ann/Pictures/Vantora/pack_0-cat-20270102-101010.png", "Pictures/Vantora"},
      {"/tmp/run/data/Pictures/Vantora/a.png", "Pictures/Vantora"},
      {"/home/ann/Bilder/Vantora/../Vantora/a.png", "Bilder/Vantora"},
      {"/Vantora/a.png", "Vantora"},
  };
  for (const Case& c : cases) EXPECT_EQ(Vantora::ShareConfirmation::ShownFolder(c.picture), c.shown) << c.picture;
}

TEST(ShareConfirmationTest, SaysWhereThePictureWentOrThatItFailedThenGoesByItself) {
  engine::World world;
  engine::TweenSystem::Of(world);
  engine::GameObject* root = world.CreateObject("ShareConfirmation");
  root->AddComponent<engine::RectTransform>();
  auto* note = root->AddComponent<Vantora::ShareConfirmation>();
  // The parts are wired by hand here, and this has to come before Show, which fills the text and
  // sets the button's visibility.
  note->canvasGroup = root->AddComponent<engine::CanvasGroup>();
  engine::GameObject* message = world.CreateObject("Message", &root->GetTransform());
  message->AddComponent<engine::RectTransform>();
  note->Message = message->AddComponent<engine::Text>();
  engine::GameObject* open = world.CreateObject("OpenFolder", &root->GetTransform());
  open->AddComponent<engine::RectTransform>();
  note->OpenFolderButton = open->AddComponent<engine::Button>();
  // Starts from the hidden state, so that Show has to activate the object itself.
  note->HideNow();
  ASSERT_FALSE(root->ActiveSelf());
  // Adding a half rounds to the nearest whole frame, so a product just under a whole number loses
  // no step: 0.35 s is 21 steps, 4 s is 240.
  const auto seconds = [&](float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Step(1.f / 60);
  };

  // Without a localiser the text is its id; the path follows it.
  note->Show({true, "/srv/pics/a.png"});
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(note->Message->GetText(), "SID_SAVED_TO_FOLDER srv/pics") << "the folder, not the file's path";
  EXPECT_TRUE(open->ActiveSelf());
  seconds(0.35f);
  EXPECT_NEAR(note->canvasGroup->alpha, 1.f, 1e-3f) << "in over 0.3 s";
  // 4.35 s have passed since Show after this call, and 4.7 s after the next, by which time the
  // fade out is over.
  seconds(4.f);
  EXPECT_TRUE(root->ActiveSelf()) << "it stays 4 s";
  seconds(0.35f);
  EXPECT_FALSE(root->ActiveSelf()) << "then fades out";

  // The same note is used again after it faded out, so the earlier folder text and the visible
  // button must both be replaced.
  note->Show({false, {}});
  EXPECT_EQ(note->Message->GetText(), "SID_SHARE_FAILED");
  EXPECT_FALSE(open->ActiveSelf()) << "no folder to open";
}

}  // namespace
