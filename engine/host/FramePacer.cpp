#include "engine/host/FramePacer.h"

namespace engine {

double FramePacer::IntervalFor(double refreshHz, bool hidden, bool vsync) {
  if (hidden) return kHiddenInterval;
  // No display refreshes faster than this; a larger number is a driver's placeholder.
  if (!(refreshHz > 0.0) || refreshHz > 1000.0) refreshHz = kFallbackRefreshHz;
  return (vsync ? kVsyncHeadroom : 1.0) / refreshHz;
}

double FramePacer::NextFrameAt(double now, double interval) {
  const double next = deadline_ + interval;
  if (deadline_ < 0.0 || next > now + interval) {
    // The first frame, or a clock that went back: one interval from now.
    deadline_ = now + interval;
  } else if (next < now) {
    // This frame ran past the next slot: start at once and keep the schedule from here, without hurrying.
    deadline_ = now;
  } else {
    deadline_ = next;
  }
  return deadline_;
}

}  // namespace engine
