#include "engine/core/BackgroundJob.h"

#include <deque>

#ifdef __EMSCRIPTEN_PTHREADS__
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN_PTHREADS__
// A page that is cross-origin isolated runs the threaded build: a few threads, started with the first job on
// workers the page made before the game began (so no worker is ever created mid-frame), take the jobs in turn.
// Join() runs a job no thread has taken yet at once, and otherwise waits for it.

struct BackgroundJob::State {
  std::function<void()> job;  // empty once taken
  bool done = false;          // set under the pool's lock when the job has run
};

namespace {
// Two threads: a bundle read and a verification at once; the page's workers beyond them are the stores' own
// (the link's pool size counts them all).
constexpr int kThreads = 2;

class JobPool {
 public:
  static JobPool& Get() {
    static JobPool* pool = new JobPool();  // never goes: the page's threads outlive every static
    return *pool;
  }

  void Add(BackgroundJob::State* state) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(state);
      if (threads_ == 0) Start();
    }
    work_.notify_one();
  }

  // Takes a job no thread has started (true: the caller runs it), or waits until its thread is done with it.
  bool TakeOrWait(BackgroundJob::State* state) {
    std::unique_lock lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (*it == state) {
        pending_.erase(it);
        return true;
      }
    }
    done_.wait(lock, [state] { return state->done; });
    return false;
  }

 private:
  void Start() {
    for (threads_ = 0; threads_ < kThreads; ++threads_) std::thread([this, n = threads_ + 1] { Work(n); }).detach();
  }

  void Work(int n) {
    bool first = true;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return !pending_.empty(); });
      BackgroundJob::State* state = pending_.front();
      pending_.pop_front();
      auto job = std::move(state->job);
      state->job = nullptr;
      lock.unlock();
      if (first) {
        Log::Info("BackgroundJob: worker thread " + std::to_string(n) + " of " + std::to_string(kThreads) +
                  " runs its first job off the page's thread");
        first = false;
      }
      job();
      lock.lock();
      state->done = true;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<BackgroundJob::State*> pending_;
  int threads_ = 0;
};
}  // namespace

BackgroundJob::BackgroundJob(std::function<void()> job) : state_(std::make_unique<State>()) {
  state_->job = std::move(job);
  JobPool::Get().Add(state_.get());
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

// Joined once its state is gone; a moved-from job has none.
bool BackgroundJob::Joinable() const { return state_ != nullptr; }

void BackgroundJob::Join() {
  if (!state_) return;
  if (JobPool::Get().TakeOrWait(state_.get())) {
    auto job = std::move(state_->job);
    state_->job = nullptr;
    job();
  }
  state_.reset();
}

void BackgroundJob::RunPending() {}

bool BackgroundJob::HasThreads() { return true; }

#else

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

#endif

}  // namespace engine
