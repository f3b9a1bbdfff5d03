#include "engine/core/BackgroundJob.h"

#include <deque>

namespace engine {

struct BackgroundJob::State {
  std::function<void()> job;  // empty once run
};

namespace {
// The jobs not run yet, oldest first; a job leaves it when it runs or its owner joins or goes.
std::deque<BackgroundJob::State*>& Pending() {
  static std::deque<BackgroundJob::State*> pending;
  return pending;
}

void Forget(BackgroundJob::State* state) {
  auto& pending = Pending();
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (*it == state) {
      pending.erase(it);
      return;
    }
  }
}
}  // namespace

BackgroundJob::BackgroundJob(std::function<void()> job) : state_(std::make_unique<State>()) {
  state_->job = std::move(job);
  Pending().push_back(state_.get());
}

BackgroundJob::BackgroundJob() = default;

BackgroundJob::~BackgroundJob() { Join(); }

BackgroundJob::BackgroundJob(BackgroundJob&& other) noexcept = default;

BackgroundJob& BackgroundJob::operator=(BackgroundJob&& other) noexcept {
  if (this != &other) {
    Join();
    state_ = std::move(other.state_);
  }
  return *this;
}

bool BackgroundJob::Joinable() const { return state_ && state_->job; }

void BackgroundJob::Join() {
  if (!Joinable()) return;
  Forget(state_.get());
  auto job = std::move(state_->job);
  state_->job = nullptr;
  job();
}

void BackgroundJob::RunPending() {
  auto& pending = Pending();
  if (pending.empty()) return;
  State* state = pending.front();
  pending.pop_front();
  auto job = std::move(state->job);
  state->job = nullptr;
  job();
}

bool BackgroundJob::HasThreads() { return false; }

}  // namespace engine
