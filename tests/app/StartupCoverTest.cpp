// The first frames, before the main scene exists, show the game's backdrop rather than a black clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/PuzzleStage.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

namespace vantora_app {
namespace {

TEST(StartupCoverTest, FirstFrameIsTheBackdropInTheDefaultColours) {
  engine::HostOptions o;
  o.headless = true;
  std::string error;
  std::unique_ptr<engine::Host> host = engine::Host::Open(o, &error);
  if (!host) GTEST_SKIP() << "no headless GL ES 3 context here: " << error;
  engine::World world;
  host->Attach(world);
  world.GetSystem<engine::Display>()->screen = engine::ScreenInfo{54, 96, 1.f};
  BuildStartupCover(world);
  world.Step(1.f / 60);
  const engine::Image shot = world.GetSystem<engine::RenderSystem>()->ReadScreen();
  ASSERT_EQ(shot.width, 54);
  // Sky at the top (#7FB3F5), pale lilac at the bottom (#F3E7FF), blended between.
  struct Expect {
    int row;
    engine::Color32 colour;
  };
  for (const Expect& e : {Expect{0, {0x7F, 0xB3, 0xF5, 255}}, Expect{95, {0xF3, 0xE7, 0xFF, 255}}}) {
    for (int x : {0, 27, 53}) {
      const engine::Color32 got = shot.At(x, e.row);
      EXPECT_LE(std::abs(got.r - e.colour.r), 6) << "row " << e.row << " x " << x;
      EXPECT_LE(std::abs(got.g - e.colour.g), 6) << "row " << e.row << " x " << x;
      EXPECT_LE(std::abs(got.b - e.colour.b), 6) << "row " << e.row << " x " << x;
    }
  }
  const engine::Color32 middle = shot.At(27, 48);
  EXPECT_GT(middle.r, 0x7F + 20);
  EXPECT_LT(middle.r, 0xF3 - 20);
}

}  // namespace
}  // namespace vantora_app
