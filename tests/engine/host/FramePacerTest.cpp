#include "engine/host/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FramePacer, IntervalFollowsTheDisplayAndSlowsWhileHidden) {
  struct Case {
    double refreshHz;
    bool hidden;
    double interval;
  };
  const Case cases[] = {
      {60.0, false, 1.0 / 60.0},   {144.0, false, 1.0 / 144.0}, {0.0, false, 1.0 / 60.0}, {-5.0, false, 1.0 / 60.0},
      {5000.0, false, 1.0 / 60.0}, {144.0, true, 0.1},          {0.0, true, 0.1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(c.refreshHz, c.hidden), c.interval)
        << c.refreshHz << " Hz, hidden " << c.hidden;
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
