#pragma once
// When a windowed frame may start, so a window never runs faster than its display shows: frames follow a
// schedule of one refresh interval each (60 Hz when the display does not say), ten a second while the window
// cannot be seen. A frame that ran late restarts the schedule rather than hurrying to catch up. With vsync on,
// the swap itself paces the frames; the schedule then runs a little faster, only catching a swap that does
// not wait, so it never makes a frame miss its vertical blank.
namespace engine {

class FramePacer {
 public:
  static constexpr double kFallbackRefreshHz = 60.0;
  static constexpr double kHiddenInterval = 0.1;  // seconds between frames while minimised or hidden
  static constexpr double kVsyncHeadroom = 0.9;   // share of the refresh interval the schedule keeps with vsync

  // Seconds per frame for a display refreshing `refreshHz` times a second (<= 0 or absurd: unknown).
  static double IntervalFor(double refreshHz, bool hidden, bool vsync);

  // The clock time (seconds) the next frame may start at, never before `now`. Call once per frame.
  double NextFrameAt(double now, double interval);

 private:
  double deadline_ = -1.0;
};

}  // namespace engine
