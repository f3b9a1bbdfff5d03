#pragma once
// Routines: C++20 coroutines resumed by the frame loop. Start one with Component::StartRoutine (or
// World::Routines().Start); it runs at once up to its first wait:
//
//   Routine Blink(Ref<GameObject> go) {
//     co_await WaitSeconds{0.5f};          // game time
//     co_await NextFrame{};                // the next frame, after the components' updates
//     co_await EndOfFrame{};               // after rendering of this frame
//     co_await WaitUntil{[&] { return ready; }};
//     co_await Child();                    // a nested routine: runs now, parent resumes when it ends
//     co_await someHandle;                 // another running routine, by handle
//     co_await operation;                  // a shared_ptr<AsyncOperation> (file load, request)
//   }
//
// A routine captures nothing by reference implicitly; pass values or Refs as parameters (a lambda
// coroutine's captures die with the lambda object).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;
class Component;

// Work finishing outside the frame loop (a background load, an HTTP request); polled once a frame.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const { return IsDone() ? 1.f : 0.f; }
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame, Until, Routine, Async };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  int64_t frame = 0;  // the frame in which the wait began
  double until = 0;   // for Seconds
  std::function<bool()> predicate;
  uint64_t routine = 0;  // for Routine
  std::shared_ptr<AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to a scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine starts it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    uint64_t childId = 0;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; stale once it has finished or been stopped, or its world is gone.
// Trivially destructible on purpose, like every awaiter here: GCC 12 can destroy a temporary inside a
// co_await expression twice, which is harmless only for types with nothing to release. For the same
// reason, do not write temporaries that own memory (shared_ptr, std::function, lambdas capturing such)
// inside a co_await expression: name them first.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint64_t scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}
  bool IsRunning() const;
  uint64_t Id() const { return id_; }
  uint64_t Scheduler() const { return scheduler_; }
  explicit operator bool() const { return IsRunning(); }

  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = WaitKind::Routine;
    h.promise().wait.routine = id_;
    StampFrame(h);
  }
  void await_resume() const noexcept {}

 private:
  static void StampFrame(Routine::Handle h);
  uint64_t scheduler_ = 0;
  uint64_t id_ = 0;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Game-time seconds; always at least until the next frame.
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise tested once a frame.
// The condition lives on the heap until the wait begins, so the awaiter itself stays trivial (see above);
// an awaiter built and never awaited leaks its condition.
struct WaitUntil {
  template <class F>
  WaitUntil(F&& condition) : slot(new std::function<bool()>(std::forward<F>(condition))) {}
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
  std::function<bool()>* slot;
};

struct WaitWhile {
  template <class F>
  WaitWhile(F&& condition) : slot(new std::function<bool()>(std::forward<F>(condition))) {}
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
  std::function<bool()>* slot;
};

// Pass a named shared_ptr (see above).
struct WaitAsync {
  WaitAsync(const std::shared_ptr<AsyncOperation>& op) : slot(new std::shared_ptr<AsyncOperation>(op)) {}
  template <class T>
  WaitAsync(const std::shared_ptr<T>& op) : WaitAsync(std::shared_ptr<AsyncOperation>(op)) {}
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
  std::shared_ptr<AsyncOperation>* slot;
};

}  // namespace engine
