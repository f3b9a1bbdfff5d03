/*
 * Drives a headless Host through injected input, run limits and screenshots. Injected events wait
 * until PumpEvents, which turns them into one frame's state, readable both from the Host and from
 * the world's Display system. Edges such as a press last until the next pump, while dropped files
 * stay until taken.
 */
#include "engine/host/Host.h"

#include <filesystem>

#include "engine/log/Log.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

// Counts its updates, so a test can compare the frames Run reports with those the world really
// stepped.
class PauseProbe : public Component {
 public:
  REFLECT(PauseProbe)
  void OnUpdate() override { ++updates; }
  int updates = 0;
};

class HostTest : public HeadlessGlTest {
 protected:
  Host& H() { return *host_; }
};

TEST_F(HostTest, InjectedPointerGivesEdgesOncePerFrame) {
  struct Step {
    std::vector<std::pair<Vec2, bool>> inject;
    bool pressed, down, up;
    Vec2 position;
  };
  // The steps share one host, so the held step relies on the press before it. The tap ends with
  // the pointer up, yet both edges must show, or a quick tap would be lost.
  const Step steps[] = {
      {{{{10, 20}, true}}, true, true, false, {10, 20}},               // press
      {{}, true, false, false, {10, 20}},                              // held: no edges
      {{{{15, 25}, true}}, true, false, false, {15, 25}},              // drag
      {{{{15, 25}, false}}, false, false, true, {15, 25}},             // release
      {{{{1, 2}, true}, {{3, 4}, false}}, false, true, true, {3, 4}},  // a tap inside one frame
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    for (auto [pos, pressed] : steps[i].inject) H().InjectPointer(pos, pressed);
    H().PumpEvents();
    const PointerState& p = W().GetSystem<Display>()->pointer;
    EXPECT_EQ(p.pressed, steps[i].pressed);
    EXPECT_EQ(p.down, steps[i].down);
    EXPECT_EQ(p.up, steps[i].up);
    EXPECT_EQ(p.position, steps[i].position);
    EXPECT_EQ(H().Pointer().pressed, p.pressed);
  }
}

TEST_F(HostTest, BackKeyLastsOneFrame) {
  H().InjectBack();
  H().PumpEvents();
  EXPECT_TRUE(H().BackPressed());
  EXPECT_TRUE(W().GetSystem<Display>()->backPressed);
  H().PumpEvents();
  EXPECT_FALSE(H().BackPressed());
}

TEST_F(HostTest, WindowIconWhosePixelsDoNotAddUpIsRefused) {
  // An icon needs width * height * 4 bytes, 16 for 2 by 2. The zero and negative sizes also add up
  // (0 * 2 * 4 = 0, -2 * -2 * 4 = 16), so they have to be refused for the size itself.
  const struct {
    WindowIcon icon;
    bool refused;
  } cases[] = {
      {{2, 2, std::vector<uint8_t>(16, 255)}, false},
      {{2, 2, std::vector<uint8_t>(12, 255)}, true},  // RGB bytes for an RGBA icon
      {{0, 2, {}}, true},
      {{-2, -2, std::vector<uint8_t>(16, 255)}, true},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a warning from an earlier icon is not counted for this one.
    ScopedLogCapture cap;
    H().SetIcon(c.icon);
    EXPECT_EQ(cap->Contains("window icon refused", LogLevel::Warning), c.refused)
        << c.icon.width << "x" << c.icon.height << " with " << c.icon.rgba.size();
  }
}

TEST_F(HostTest, DroppedFilesAreTakenOnceInOrder) {
  EXPECT_TRUE(H().TakeDroppedFiles().empty());
  H().InjectDroppedFile("/home/p/a b.png");
  H().InjectDroppedFile("/home/p/c.jpg");
  H().PumpEvents();
  EXPECT_EQ(H().TakeDroppedFiles(), (std::vector<std::string>{"/home/p/a b.png", "/home/p/c.jpg"}));
  EXPECT_TRUE(H().TakeDroppedFiles().empty());
}

TEST_F(HostTest, RunStopsAtItsLimitsWithAFixedStep) {
  auto* probe = W().CreateObject("Probe")->AddComponent<PauseProbe>();
  EXPECT_EQ(H().Run(W(), RunLimits{5, std::nullopt}), 5);
  EXPECT_EQ(probe->updates, 5);
  EXPECT_NEAR(W().GetTime().time, 5.0 / 60.0, 1e-6);
  RunLimits bySeconds;
  // The limit is on the world's clock, which the first run has already moved on: half a second
  // more would end near 0.583, outside the tolerance.
  bySeconds.maxSeconds = 0.5;
  H().Run(W(), bySeconds);
  EXPECT_NEAR(W().GetTime().time, 0.5, 1.0 / 60.0 + 1e-6);
  int calls = 0;
  // The callback returns false on its third call, and that frame still counts, so Run returns 3.
  EXPECT_EQ(H().Run(W(), RunLimits{100, std::nullopt}, [&](World&) { return ++calls < 3; }), 3);
}

TEST_F(HostTest, ScreenshotWritesTheLastFrame) {
  AddCamera(true, 5.f, Color(0, 1, 0));
  H().Run(W(), RunLimits{1, std::nullopt});
  const Image img = Renderer().ReadScreen();
  EXPECT_EQ(img.width, H().Screen().width);
  EXPECT_EQ(img.height, H().Screen().height);
  EXPECT_TRUE(Near(img.At(1, 1), {0, 255, 0, 255}));
  const std::string path = std::string(VANTORA_BINARY_DIR) + "/host_screenshot.png";
  // Removed first, so a picture left by an earlier run cannot satisfy the size check.
  std::filesystem::remove(path);
  ASSERT_TRUE(H().Screenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 50u);
  ScopedLogCapture cap;
  // The directory does not exist: a failed write is reported by the return value and by an error
  // in the log.
  EXPECT_FALSE(H().Screenshot("/nonexistent-dir/x.png"));
  EXPECT_TRUE(cap->Contains("could not be written", LogLevel::Error));
}

}  // namespace
}  // namespace engine::testing
