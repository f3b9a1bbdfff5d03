/*
 * Runs each job on its own std::thread, held behind a pointer that is null in a
 * default-constructed or moved-from job.
 */
#include "engine/core/BackgroundJob.h"

#include <thread>

namespace engine {

struct BackgroundJob::State {
  std::thread thread;
};

BackgroundJob::BackgroundJob(std::function<void()> job) : state_(std::make_unique<State>()) {
  state_->thread = std::thread(std::move(job));
}

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() { Join(); }

BackgroundJob::BackgroundJob(BackgroundJob&& other) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
  if (this != &other) {
    // The old thread must finish first: dropping a State whose std::thread is still joinable would
    // call std::terminate.
    Join();
    state_ = std::move(other.state_);
  }
  return *this;
}

bool BackgroundJob::Joinable() const { return state_ && state_->thread.joinable(); }

void BackgroundJob::Join() {
  if (Joinable()) state_->thread.join();
}

void BackgroundJob::RunPending() {}

bool BackgroundJob::HasThreads() { return true; }

}  // namespace engine
