// The share picture: rendered by its own camera into 512 x 512, marked with the game's badge, written as
// "shared img.png" in the cache folder and handed to the share service.
#include "game/ui/sharing/ScreenShootMaker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentType.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "game/platform/FakeShareService.h"
#include "game/platform/GameContext.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/sharing/ShareMark.h"
#include "tests/engine/render/HeadlessGl.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace {

using engine::Color32;
using engine::testing::Near;
using Vantora::ScreenShootMaker;

// Checks the path of a shared picture from the scene to the share service. The fixture builds a
// four-coloured puzzle, an inactive camera and a maker whose results it collects, with a fake
// service that records what it is handed. Tests then render directly or run the whole share
// routine, and compare pixels, encoded bytes and the file in a temporary cache folder. Further
// tests cover the badge alone on a plain image, and the lookup of the component by name.
class ScreenShootMakerTest : public engine::testing::HeadlessGlTest {
 protected:
  void SetUp() override {
    HeadlessGlTest::SetUp();
    // A skip in the base set-up only returns from that function, so without this check the rest
    // would go on without a usable GL context.
    if (IsSkipped()) return;
    Vantora::GameContext::Services services;
    services.persistentDataPath = folder.Path();
    services.cacheFolder = folder.Path() / "cache";
    services.share = &share;
    W().AddSystem<Vantora::GameContext>(services);

    // The solved puzzle: four coloured triangles meeting at the centre (red below, green right, blue above,
    // yellow left), as its template lays them out.
    const std::vector<Vantora::PictureTriangle> picture = {
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, 0}, engine::Color(1, 0, 0)},
        {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, engine::Color(0, 1, 0)},
        {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 0}, engine::Color(0, 0, 1)},
        {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0, 0, 0}, engine::Color(1, 1, 0)}};
    templ = Vantora::ShardgramTemplateBuilder::Build("pic_Obj", picture, Vantora::test::DefaultConfiguration());
    puzzle = W().Instantiate(*templ);

    engine::GameObject* camObject = W().CreateObject("ShareCamera");
    camObject->GetTransform().SetLocalPosition({0, 0, -5});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the view is 0.6 units and half the puzzle 0.5, which leaves a strip of background
    // around it for the corner check.
    cam->orthographicSize = 0.6f;
    cam->backgroundColor = engine::Color(0.2f, 0.3f, 0.4f);
    // The camera starts inactive; rendering has to work all the same and leave it inactive
    // afterwards.
    camObject->SetActive(false);

    maker = W().CreateObject("ScreenShootMaker")->AddComponent<ScreenShootMaker>();
    maker->Cam = cam;
    maker->SetSharedPuzzle("pack_1", "pic");
    maker->OnShared = [this](const Vantora::ShareResult& r) { results.push_back(r); };
  }
  // Starts the routine and gives the world a single step. The tests read the results right after
  // it, so the whole share has to finish within that step.
  void Share() {
    maker->StartRoutine(maker->TakeScreenshootAndShare());
    W().Step(1.f / 60);
  }
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // vector.
  static std::vector<char> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  vantora_test::TempFolder folder;
  Vantora::FakeShareService share;
  // The fixture owns the template, while the puzzle and the maker below are plain pointers to
  // objects that live in the world.
  std::unique_ptr<engine::GameObject> templ;
  engine::GameObject* puzzle = nullptr;
  ScreenShootMaker* maker = nullptr;
  std::vector<Vantora::ShareResult> results;
};

TEST_F(ScreenShootMakerTest, PictureShowsThePuzzle) {
  const engine::Image img = maker->RenderPicture();
  ASSERT_EQ(img.width, 512);
  ASSERT_EQ(img.height, 512);
  engine::WritePng(img, std::string(VANTORA_BINARY_DIR) + "/share_picture.png");  // to look at
  // 0.6 units to the edge: a unit is 426.7 pixels, the centre at 256.
  EXPECT_TRUE(Near(img.AtScreen(256, 128), {255, 0, 0, 255}));
  // The probes sit 128 pixels from the centre, which is 0.3 units and well inside triangles that
  // reach to 0.5. AtScreen counts y upwards, so red at 128 is below and blue at 384 above.
  EXPECT_TRUE(Near(img.AtScreen(384, 256), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(256, 384), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(128, 256), {255, 255, 0, 255}));
  // Pixel 8 is (8 - 256) / 426.7 = -0.58 units, past the puzzle's edge at -0.5, so the camera's
  // background shows.
  EXPECT_TRUE(Near(img.AtScreen(8, 8), Color32::From(engine::Color(0.2f, 0.3f, 0.4f))));
  EXPECT_FALSE(maker->Cam->GetGameObject().ActiveSelf());  // the camera is off again
}

TEST_F(ScreenShootMakerTest, ShareWritesTheFileAndHandsItOver) {
  Share();
  ASSERT_EQ(share.calls.size(), 1u);
  const auto file = folder.Path() / "cache" / "shared img.png";
  EXPECT_EQ(share.calls[0].picture, file);
  EXPECT_EQ(share.calls[0].packUID, "pack_1");
  EXPECT_EQ(share.calls[0].puzzleUID, "pic");
  // The file is the picture with the game's mark, encoded as PNG.
  engine::Image marked = maker->RenderPicture();
  Vantora::ShareMark::Stamp(marked);
  // Without this check the byte comparison below would also pass if stamping did nothing.
  EXPECT_NE(marked.rgb, maker->RenderPicture().rgb) << "the mark is on it";
  const auto png = engine::EncodePng(marked);
  // Both sides are encoded from separate renders, so this also relies on an unchanged scene giving
  // the same pixels each time.
  EXPECT_EQ(share.calls[0].bytes, std::vector<char>(png.begin(), png.end()));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_FALSE(maker->Cam->GetGameObject().ActiveSelf());
}

TEST_F(ScreenShootMakerTest, SharingTwiceOverwritesTheSameFile) {
  Share();
  // A quarter turn leaves the square outline alone and moves each colour to another side, so the
  // two files differ in their colours.
  puzzle->GetTransform().SetRotation(engine::EulerToQuat({0, 0, 90}));  // the second picture differs
  Share();
  ASSERT_EQ(share.calls.size(), 2u);
  EXPECT_EQ(share.calls[0].picture, share.calls[1].picture);
  EXPECT_NE(share.calls[0].bytes, share.calls[1].bytes);
  // The file on disk must hold the second picture. The first call's bytes are still the old ones,
  // as the fake keeps its own copy for each call.
  EXPECT_EQ(Read(share.calls[1].picture), share.calls[1].bytes);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "cache")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "shared img.png");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(ScreenShootMakerTest, NoCameraSharesNothing) {
  maker->Cam = engine::Ref<engine::Camera>();
  // The capture has to be in place before the share runs, or the error would be missed.
  engine::ScopedLogCapture log;
  Share();
  EXPECT_TRUE(share.calls.empty());
  // A failed share still reports exactly one result, so a listener hears about it.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_TRUE(log->Contains("ScreenShootMaker: no camera for the picture", engine::LogLevel::Error));
}

// The mark: a white rounded badge 72 pixels square, 16 in from the bottom-right corner of a 512 picture, with
// the sun, the two mountains and the accent piece at their places; the rest of the picture is untouched.
TEST(ShareMarkTest, BadgeInTheCornerWithTheIconsShapesAndNothingElseChanged) {
  const Color32 sky{40, 120, 60, 255};
  engine::Image img(512, 512);
  // The image stores three bytes a pixel and no alpha, hence the step of 3.
  for (size_t i = 0; i < img.rgb.size(); i += 3) img.rgb[i] = sky.r, img.rgb[i + 1] = sky.g, img.rgb[i + 2] = sky.b;
  const engine::Image before = img;
  Vantora::ShareMark::Stamp(img);
  engine::WritePng(img, std::string(VANTORA_BINARY_DIR) + "/share_mark.png");  // to look at
  const Vantora::ShareMark::Box box = Vantora::ShareMark::Where(img);
  EXPECT_EQ(box.side, 72);
  EXPECT_EQ(box.x, 512 - 16 - 72);
  EXPECT_EQ(box.y, 512 - 16 - 72);
  // Turns fractions of the badge into pixels, with y counted downwards: 0.5 of 72 is 36, so the
  // middle is at 424 + 36 = 460 both ways.
  auto at = [&](float fx, float fy) {
    return img.At(box.x + static_cast<int>(fx * box.side), box.y + static_cast<int>(fy * box.side));
  };
  struct Probe {
    float x, y;
    Color32 want;
    const char* what;
  };
  // The badge is 92 % white over what lies beneath. For red that is 234.6 + 3.2 = 237.8, cut to
  // 237; the probes' tolerance of 3 absorbs such rounding.
  const Color32 badge{static_cast<uint8_t>(255 * 0.92f + sky.r * 0.08f),
                      static_cast<uint8_t>(255 * 0.92f + sky.g * 0.08f),
                      static_cast<uint8_t>(255 * 0.92f + sky.b * 0.08f), 255};
  for (const Probe& p :
       {Probe{0.5f, 0.06f, badge, "the white badge"}, Probe{0.68f, 0.32f, {0xFF, 0xC8, 0x3D, 255}, "sun"},
        Probe{0.62f, 0.70f, {0x2E, 0x3A, 0x59, 255}, "near mountain"},
        Probe{0.30f, 0.70f, {0x8A, 0x94, 0xB0, 255}, "far mountain"},
        Probe{0.28f, 0.30f, {0xFF, 0x8A, 0x3D, 255}, "flying piece"},
        Probe{0.01f, 0.01f, sky, "outside the rounded corner"}})
    EXPECT_TRUE(Near(at(p.x, p.y), p.want, 3)) << p.what;
  int changedOutside = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const bool inBox = x >= box.x && x < box.x + box.side && y >= box.y && y < box.y + box.side;
      // A tolerance of 0 here means that not even a soft edge of the badge may spill over its box.
      if (!inBox && !Near(img.At(x, y), before.At(x, y), 0)) ++changedOutside;
    }
  EXPECT_EQ(changedOutside, 0);

  engine::Image tiny(64, 64);
  Vantora::ShareMark::Stamp(tiny);
  EXPECT_EQ(tiny.rgb, engine::Image(64, 64).rgb) << "too small for a readable mark";
}

// The main scene, as data, names it and its camera.
TEST(ScreenShootMakerRegistrationTest, LoadableByNameWithItsCamera) {
  // Registration has to come before the lookup. Both names are plain strings, so renaming the
  // class or its field without the scene data would break loading and not compiling.
  Vantora::RegisterGameUIComponents();
  const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("ScreenShootMaker");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("Cam"), nullptr);
}

}  // namespace
