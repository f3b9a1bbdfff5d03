/*
 * Connects co_await expressions to the scheduler. The await_suspend functions here replace the
 * promise's RoutineWait with a fresh record of what to wait for, and the scheduler reads that
 * record later to decide when to resume. Conditions and operations arrive in a heap slot that has
 * one release point per path: await_ready deletes it when it returns true, otherwise await_suspend
 * does after moving the content into the promise.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
void BeginWait(Routine::Handle h, WaitKind kind) {
  auto& p = h.promise();
  p.wait = RoutineWait{};
  p.wait.kind = kind;
  // The frame stamp keeps a wait from ending in the frame it began: NextFrame, Seconds and Until
  // waits begun in frame 7 are ready in frame 8 at the earliest.
  p.wait.frame = p.scheduler ? p.scheduler->GetTime().frameCount : 0;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type. Swallowing it lets the coroutine reach its final suspend
    // point, so the scheduler ends it like a normal return and a waiting parent goes on.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine ended with an unknown exception");
  }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  if (!p.scheduler) {
    // Without a scheduler there is nothing to run the child; drop it rather than leak it.
    child.destroy();
    return false;
  }
  BeginWait(parent, WaitKind::Routine);
  // The child runs at once inside this call and may even end there. Finish does not resume the
  // parent then, because the parent is still marked running; the false returned below makes it go
  // on without suspending.
  childId = p.scheduler->StartChild(child, p.id);
  p.wait.routine = childId;
  return p.scheduler->IsRunning(childId);
}

bool RoutineHandle::IsRunning() const {
  RoutineScheduler* s = RoutineScheduler::FromSerial(scheduler_);
  return s && s->IsRunning(id_);
}

void RoutineHandle::StampFrame(Routine::Handle h) {
  auto& p = h.promise();
  p.wait.frame = p.scheduler ? p.scheduler->GetTime().frameCount : 0;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::EndOfFrame); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Seconds);
  auto& p = h.promise();
  // An absolute game time: at time 10.0, waiting 0.5 seconds gives 10.5.
  p.wait.until = (p.scheduler ? p.scheduler->GetTime().time : 0.0) + static_cast<double>(seconds);
}

bool WaitUntil::await_ready() const {
  if (!slot) return true;
  // An empty function counts as a condition that already holds.
  if (*slot && !(*slot)()) return false;
  delete slot;
  return true;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Until);
  h.promise().wait.predicate = std::move(*slot);
  delete slot;
}

bool WaitWhile::await_ready() const {
  if (!slot) return true;
  if (*slot && (*slot)()) return false;
  delete slot;
  return true;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  // Stored as an Until wait with the condition negated, so the scheduler needs no separate kind.
  // The condition is not empty here, since await_ready has already let an empty one through.
  BeginWait(h, WaitKind::Until);
  std::function<bool()> c = std::move(*slot);
  delete slot;
  h.promise().wait.predicate = [c = std::move(c)] { return !c(); };
}

bool WaitAsync::await_ready() const {
  if (!slot) return true;
  if (*slot && !(*slot)->IsDone()) return false;
  delete slot;
  return true;
}

void WaitAsync::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Async);
  h.promise().wait.operation = std::move(*slot);
  delete slot;
}

}  // namespace engine
