// The share picture: rendered by its own camera into 512 x 512, written as "shared img.png" in the cache
// folder and handed to the share service.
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
#include "tests/engine/render/HeadlessGl.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace {

using engine::Color32;
using engine::testing::Near;
using Vantora::ScreenShootMaker;

class ScreenShootMakerTest : public engine::testing::HeadlessGlTest {
 protected:
  void SetUp() override {
    HeadlessGlTest::SetUp();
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
    cam->orthographicSize = 0.6f;
    cam->backgroundColor = engine::Color(0.2f, 0.3f, 0.4f);
    camObject->SetActive(false);

    maker = W().CreateObject("ScreenShootMaker")->AddComponent<ScreenShootMaker>();
    maker->Cam = cam;
    maker->SetSharedPuzzle("pack_1", "pic");
    maker->OnShared = [this](const Vantora::ShareResult& r) { results.push_back(r); };
  }
  void Share() {
    maker->StartRoutine(maker->TakeScreenshootAndShare());
    W().Step(1.f / 60);
  }
  static std::vector<char> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  vantora_test::TempFolder folder;
  Vantora::FakeShareService share;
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
  EXPECT_TRUE(Near(img.AtScreen(384, 256), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(img.AtScreen(256, 384), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(img.AtScreen(128, 256), {255, 255, 0, 255}));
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
  // The file is the picture, encoded as PNG.
  const auto png = engine::EncodePng(maker->RenderPicture());
  EXPECT_EQ(share.calls[0].bytes, std::vector<char>(png.begin(), png.end()));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_FALSE(maker->Cam->GetGameObject().ActiveSelf());
}

TEST_F(ScreenShootMakerTest, SharingTwiceOverwritesTheSameFile) {
  Share();
  puzzle->GetTransform().SetRotation(engine::EulerToQuat({0, 0, 90}));  // the second picture differs
  Share();
  ASSERT_EQ(share.calls.size(), 2u);
  EXPECT_EQ(share.calls[0].picture, share.calls[1].picture);
  EXPECT_NE(share.calls[0].bytes, share.calls[1].bytes);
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
  engine::ScopedLogCapture log;
  Share();
  EXPECT_TRUE(share.calls.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_TRUE(log->Contains("ScreenShootMaker: no camera for the picture", engine::LogLevel::Error));
}

// The main scene, as data, names it and its camera.
TEST(ScreenShootMakerRegistrationTest, LoadableByNameWithItsCamera) {
  Vantora::RegisterGameUIComponents();
  const engine::ComponentType* type = engine::ComponentRegistry::Get().Find("ScreenShootMaker");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("Cam"), nullptr);
}

}  // namespace
