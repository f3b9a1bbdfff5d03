// A real window, when a display is there (a desktop, or Xvfb: DISPLAY=:99 with SDL_VIDEODRIVER=x11).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

TEST(WindowedHostTest, PresentsFramesAndKeepsTheLastOneReadable) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An unset SDL_VIDEODRIVER is accepted, since SDL then picks its own driver; only a missing
  // DISPLAY or an explicit "offscreen" skips the test.
  if (!std::getenv("DISPLAY") || (driver && std::string(driver) == "offscreen"))
    GTEST_SKIP() << "no display (set DISPLAY and SDL_VIDEODRIVER=x11 to run this)";
  HostOptions o;
  o.width = 90;
  o.height = 160;
  std::string error;
  auto host = Host::Open(o, &error);
  ASSERT_NE(host, nullptr) << error;
  World world;
  auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->backgroundColor = Color(1, 0, 1);
  // Run returns the number of frames it ran, so a loop that ended early would show here before the
  // pixels are read.
  EXPECT_EQ(host->Run(world, RunLimits{3, std::nullopt}), 3);
  const Image img = world.GetSystem<RenderSystem>()->ReadScreen();
  EXPECT_EQ(img.width, host->Screen().width);
  ASSERT_FALSE(img.Empty());
  EXPECT_EQ(img.At(0, 0), (Color32{255, 0, 255, 255}));
}

TEST(WindowedHostTest, PlacementKeepsTheWindowedSizeThroughFullscreen) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || (driver && std::string(driver) == "offscreen"))
    GTEST_SKIP() << "no display (set DISPLAY and SDL_VIDEODRIVER=x11 to run this)";
  HostOptions o;
  o.width = 300;
  o.height = 400;
  o.x = 20;
  o.y = 30;
  std::string error;
  auto host = Host::Open(o, &error);
  ASSERT_NE(host, nullptr) << error;
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  host->Run(world, RunLimits{2, std::nullopt});
  auto placement = host->Placement();
  // Placement is optional, so it is asserted before the dereferences below, which would be
  // undefined on an empty one.
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->width, 300);
  EXPECT_EQ(placement->height, 400);
  EXPECT_FALSE(placement->fullscreen);
  host->ToggleFullscreen();
  // Each toggle is followed by two frames before Placement is read again, so the test doesn't rely
  // on the switch showing at once.
  host->Run(world, RunLimits{2, std::nullopt});
  placement = host->Placement();
  EXPECT_TRUE(placement->fullscreen);
  EXPECT_EQ(placement->width, 300) << "the windowed size, not the screen's";
  EXPECT_EQ(placement->height, 400);
  host->ToggleFullscreen();
  host->Run(world, RunLimits{2, std::nullopt});
  EXPECT_FALSE(host->Placement()->fullscreen);
}

// In a window only frames that show a change are drawn and swapped; with drawing on demand off, every one.
TEST(WindowedHostTest, DrawsOnlyFramesThatChange) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || (driver && std::string(driver) == "offscreen"))
    GTEST_SKIP() << "no display (set DISPLAY and SDL_VIDEODRIVER=x11 to run this)";
  for (const bool onDemand : {true, false}) {
    SCOPED_TRACE(onDemand ? "on demand" : "every frame");
    HostOptions o;
    o.width = 90;
    o.height = 160;
    o.drawOnDemand = onDemand;
    std::string error;
    auto host = Host::Open(o, &error);
    ASSERT_NE(host, nullptr) << error;
    // A new host and World for each mode keep FramesDrawn counting from zero and the first frame a
    // changed one.
    World world;
    auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color(0, 1, 0);
    EXPECT_EQ(host->Run(world, RunLimits{4, std::nullopt}), 4);
    EXPECT_EQ(host->FramesDrawn(), onDemand ? 1 : 4) << "a still scene";
    float green = 1.f;
    // The callback runs after each frame, so the first of these four still shows the old green and
    // only the next three show a change. On demand that gives 1 + 3 = 4 frames drawn in total;
    // otherwise it is 4 + 4 = 8.
    host->Run(world, RunLimits{4, std::nullopt}, [&](World&) {
      green -= 0.1f;
      cam->backgroundColor = Color(0, green, 0);
      return true;
    });
    EXPECT_EQ(host->FramesDrawn(), onDemand ? 4 : 8) << "a change after each frame shows in the next three";
    const Image img = world.GetSystem<RenderSystem>()->ReadScreen();
    ASSERT_FALSE(img.Empty());
    // Four callbacks leave green at 0.6, but the last one ran after the last frame, which was
    // drawn with 0.7. The expected byte is therefore about 255 * 0.7 = 178.5, and the tolerance of
    // 2 takes up the rounding.
    EXPECT_NEAR(img.At(0, 0).g, std::lround(255 * (green + 0.1f)), 2) << "the last drawn frame";
  }
}

// Needs no display, so unlike the others it has no skip. Toggling fullscreen without a window must
// be harmless and must not make a placement appear.
TEST(WindowedHostTest, HeadlessHasNoPlacement) {
  HostOptions o;
  o.headless = true;
  auto host = Host::Open(o);
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->Placement());
  host->ToggleFullscreen();  // nothing to switch
  EXPECT_FALSE(host->Placement());
}

}  // namespace
}  // namespace engine
