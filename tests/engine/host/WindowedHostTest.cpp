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
  const Image img = world.GetSystem<RenderSystem>()->ReadScreen();
  EXPECT_EQ(img.width, host->Screen().width);
  ASSERT_FALSE(img.Empty());
  EXPECT_EQ(img.At(0, 0), (Color32{255, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
