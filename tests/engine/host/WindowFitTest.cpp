// The first window on displays of every size, and remembered positions that no longer fit.
#include "engine/host/WindowFit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host/Host.h"

namespace engine {
namespace {

struct FitCase {
  const char* name;
  int width, height;
  std::optional<int> x, y;
  DisplayArea usable;
  bool fullscreenOnSmall;
  WindowFit expected;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, FitsTheUsableAreaKeepingTheShape) {
  const FitCase& c = GetParam();
  const WindowFit fit = FitWindow(c.width, c.height, c.x, c.y, c.usable, c.fullscreenOnSmall);
  EXPECT_EQ(fit.x, c.expected.x);
  EXPECT_EQ(fit.y, c.expected.y);
  EXPECT_EQ(fit.width, c.expected.width);
  EXPECT_EQ(fit.height, c.expected.height);
  EXPECT_EQ(fit.fullscreen, c.expected.fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFitTest,
    ::testing::Values(
        // 1280x800 with a 32-point panel on top: 960 tall does not fit 768; scaled by 768/960 and centred.
        FitCase{"Laptop", 540, 960, {}, {}, {0, 32, 1280, 768}, true, {424, 32, 432, 768, false}},
        FitCase{"LaptopStoredAbove", 540, 960, 100, -80, {0, 32, 1280, 768}, false, {424, 32, 432, 768, false}},
        FitCase{"FullHdFits", 540, 960, {}, {}, {0, 0, 1920, 1080}, true, {690, 60, 540, 960, false}},
        FitCase{"StoredInside", 540, 960, 50, 40, {0, 0, 1920, 1080}, false, {50, 40, 540, 960, false}},
        FitCase{"StoredPartlyOff", 540, 960, 1500, 40, {0, 0, 1920, 1080}, false, {690, 60, 540, 960, false}},
        FitCase{"StoredOnASecondDisplay", 540, 960, 2000, 100, {1920, 0, 1920, 1080}, false,
                {2000, 100, 540, 960, false}},
        FitCase{"WideRequestOnNarrow", 1600, 900, {}, {}, {0, 0, 1024, 768}, false, {0, 96, 1024, 576, false}},
        // A phone: 360x720 points. Fullscreen on a first start, the fitted portrait size kept for windowed.
        FitCase{"Phone", 540, 960, {}, {}, {0, 0, 360, 720}, true, {0, 40, 360, 640, true}},
        FitCase{"PhoneWithSize", 540, 960, {}, {}, {0, 0, 360, 720}, false, {0, 40, 360, 640, false}},
        FitCase{"SmallLandscapeIsSmallToo", 540, 960, {}, {}, {0, 0, 800, 480}, true, {265, 0, 270, 480, true}},
        FitCase{"JustNotSmall", 540, 960, {}, {}, {0, 0, 600, 1024}, true, {30, 32, 540, 960, false}},
        FitCase{"NoDisplayKnown", 540, 960, 5, 6, {0, 0, 0, 0}, true, {5, 6, 540, 960, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A real window on SDL's offscreen display: a request taller than the display opens inside its usable area,
// portrait shape kept, centred.
TEST(WindowFitOnDisplay, ATallWindowOpensInsideTheDisplay) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "runs on SDL's offscreen display";
  HostOptions o;
  o.width = 540;
  o.height = 4000;  // taller than any offscreen display
  o.x = -5000;      // a remembered place on a display that is gone
  o.y = -5000;
  std::string error;
  auto host = Host::Open(o, &error);
  ASSERT_NE(host, nullptr) << error;
  const auto placement = host->Placement();
  ASSERT_TRUE(placement);
  EXPECT_LT(placement->height, 4000);
  EXPECT_GE(placement->x, 0);
  EXPECT_GE(placement->y, 0);
  EXPECT_NEAR(static_cast<double>(placement->width) / placement->height, 540.0 / 4000.0, 0.01);
}

}  // namespace
}  // namespace engine
