// A real window, when a display is there (a desktop, or Xvfb: DISPLAY=:99 with SDL_VIDEODRIVER=x11).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

TEST(WindowedHostTest, PresentsFramesAndKeepsTheLastOneReadable) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The driver variable may be unset, so its pointer is tested before a string is built from it.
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
  EXPECT_EQ(host->Run(world, RunLimits{3, std::nullopt}), 3);
  // Run has already returned, so this reads a frame that was drawn earlier, with no new one
  // started.
  const Image img = world.GetSystem<RenderSystem>()->ReadScreen();
  // Compared with the size the host reports rather than the 90 asked for, so the check holds if
  // the two differ.
  EXPECT_EQ(img.width, host->Screen().width);
  // Fatal, because reading pixel (0, 0) below needs an image that has pixels.
  ASSERT_FALSE(img.Empty());
  // The scene holds a camera and nothing else, so the corner shows its background: 1, 0, 1 becomes
  // 255, 0, 255.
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
  // Frames run here and after each toggle before the placement is read, so nothing is claimed
  // about its value straight after a switch.
  host->Run(world, RunLimits{2, std::nullopt});
  auto placement = host->Placement();
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->width, 300);
  EXPECT_EQ(placement->height, 400);
  EXPECT_FALSE(placement->fullscreen);
  host->ToggleFullscreen();
  host->Run(world, RunLimits{2, std::nullopt});
  placement = host->Placement();
  EXPECT_TRUE(placement->fullscreen);
  EXPECT_EQ(placement->width, 300) << "the windowed size, not the screen's";
  EXPECT_EQ(placement->height, 400);
  host->ToggleFullscreen();
  host->Run(world, RunLimits{2, std::nullopt});
  EXPECT_FALSE(host->Placement()->fullscreen);
}

TEST(WindowedHostTest, HeadlessHasNoPlacement) {
  HostOptions o;
  o.headless = true;
  auto host = Host::Open(o);
  ASSERT_NE(host, nullptr);
  // Placement is an optional, and a headless host returns it empty. Callers have to test it before
  // use, and toggling must not fill it.
  EXPECT_FALSE(host->Placement());
  host->ToggleFullscreen();  // nothing to switch
  EXPECT_FALSE(host->Placement());
}

}  // namespace
}  // namespace engine
