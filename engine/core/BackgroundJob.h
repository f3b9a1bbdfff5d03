#pragma once
// Work off the frame: a thread of its own on the desktop. The plain browser build has no threads, so there the
// job waits in a queue the frame loop drains between frames, one job per frame (RunPending); Join() runs a job
// that has not run yet at once, so a caller that must wait still gets its result. The threaded browser build
// (a cross-origin isolated page) hands jobs to a small pool of threads on the page's workers, with the same Join.
#include <functional>
#include <memory>

namespace engine {

class BackgroundJob {
 public:
  BackgroundJob();
  explicit BackgroundJob(std::function<void()> job);
  // Joins.
  ~BackgroundJob();
  BackgroundJob(BackgroundJob&& other) noexcept;
  BackgroundJob& operator=(BackgroundJob&& other) noexcept;
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  bool Joinable() const;
  void Join();

  // Runs the oldest queued job, if any (the browser's frame loop calls it; nothing is ever queued on the
  // desktop nor in the threaded browser build).
  static void RunPending();
  // Whether this build has threads: code that keeps a thread of its own (a store's retries) starts none without
  // them and does that work at its next call instead.
  static bool HasThreads();

  struct State;  // the build's own: a thread, or a queued function

 private:
  std::unique_ptr<State> state_;
};

}  // namespace engine
