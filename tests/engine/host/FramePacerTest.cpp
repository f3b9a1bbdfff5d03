#include "engine/host/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FramePacer, IntervalFollowsTheDisplayAndSlowsWhileHidden) {
  struct Case {
    double refreshHz;
    bool hidden, vsync;
    double interval;
  };
  const Case cases[] = {
      {60.0, false, false, 1.0 / 60.0},
      {144.0, false, false, 1.0 / 144.0},
      {0.0, false, false, 1.0 / 60.0},
      {-5.0, false, false, 1.0 / 60.0},
      {5000.0, false, false, 1.0 / 60.0},
      {144.0, true, false, 0.1},
      {0.0, true, true, 0.1},
      {60.0, false, true, 0.9 / 60.0},
      {0.0, false, true, 0.9 / 60.0},
      {144.0, false, true, 0.9 / 144.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(c.refreshHz, c.hidden, c.vsync), c.interval)
        << c.refreshHz << " Hz, hidden " << c.hidden << ", vsync " << c.vsync;
  }
}

TEST(FramePacer, FramesKeepToTheScheduleAndALateOneRestartsIt) {
  // Each step: the clock when a frame ended, and when the next one may start.
  struct Step {
    double now;
    double startAt;
  };
  const double i = 0.01;
  const Step steps[] = {
      {1.000, 1.010},                  // first frame: one interval on
      {1.012, 1.020},                  // a quick frame waits for its slot
      {1.021, 1.030}, {1.045, 1.045},  // late past the next slot: at once, no catching up
      {1.047, 1.055}, {0.500, 0.510},  // the clock went back: one interval from now
  };
  FramePacer pacer;
  for (const auto& s : steps) EXPECT_NEAR(pacer.NextFrameAt(s.now, i), s.startAt, 1e-9) << "at " << s.now;
}

}  // namespace
}  // namespace engine
