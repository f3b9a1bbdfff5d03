/*
 * Drives the coroutines of one world from the frame loop. Start and StartChild file a coroutine in
 * entries_ and run its first step; later the two frame passes test the waiting entries with
 * IsReady and hand the ready ones to Resume. An ending, natural or forced, goes through Finish,
 * which destroys the coroutine and may resume a waiting parent on the spot. Finished entries stay
 * listed until Sweep, so callers up the stack can still find them by id.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Component.h"

namespace engine {

namespace {
// Live schedulers by serial; one per world, all on the frame loop's thread.
thread_local std::unordered_map<uint64_t, RoutineScheduler*> g_schedulers;
thread_local uint64_t g_nextSerial = 0;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time), serial_(++g_nextSerial) {
  g_schedulers[serial_] = this;
}

RoutineScheduler::~RoutineScheduler() {
  g_schedulers.erase(serial_);
  StopEverything();
}

RoutineScheduler* RoutineScheduler::FromSerial(uint64_t serial) {
  auto it = g_schedulers.find(serial);
  return it == g_schedulers.end() ? nullptr : it->second;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

uint64_t RoutineScheduler::Register(Routine::Handle h, const Component* owner, std::shared_ptr<bool> ownerLife,
                                    uint64_t parent) {
  auto e = std::make_unique<Entry>();
  e->id = ++nextId_;
  e->handle = h;
  e->owner = owner;
  e->ownerLife = std::move(ownerLife);
  e->parent = parent;
  h.promise().scheduler = this;
  h.promise().id = e->id;
  byId_[e->id] = e.get();
  entries_.push_back(std::move(e));
  return nextId_;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Parent 0 means none, as ids start at 1. The routine may end within Resume, and then the
  // returned handle is already stale.
  const uint64_t id = Register(h, owner, owner ? owner->LifeToken() : nullptr, 0);
  Resume(id);
  return RoutineHandle(serial_, id);
}

uint64_t RoutineScheduler::StartChild(Routine::Handle child, uint64_t parentId) {
  const Entry* parent = Find(parentId);
  // The child takes over its parent's owner and life token, so stopping or destroying that
  // component ends the whole nest.
  const uint64_t id = Register(child, parent ? parent->owner : nullptr, parent ? parent->ownerLife : nullptr, parentId);
  Resume(id);
  return id;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const Entry* e = Find(id);
  return e && !e->finished && !e->stopRequested;
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished && !e->stopRequested; }));
}

void RoutineScheduler::Resume(uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->finished || e->running) return;
  // While this flag is set, Finish does not destroy the coroutine, which would free the frame
  // being executed. A stop from inside the step only sets stopRequested, and the test after the
  // step carries it out.
  e->running = true;
  e->handle.resume();
  e = Find(id);  // entries may have grown while it ran; Entry objects themselves do not move
  e->running = false;
  if (e->stopRequested || e->handle.done()) Finish(id);
}

void RoutineScheduler::Finish(uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->finished) return;
  e->stopRequested = true;
  if (e->running) return;  // finished when its current step returns
  e->finished = true;
  uint64_t child = 0;
  if (!e->handle.done() && e->handle.promise().wait.kind == WaitKind::Routine) child = e->handle.promise().wait.routine;
  const uint64_t parent = e->parent;
  e->handle.destroy();
  e->handle = {};
  // A nested child dies with the routine that awaits it.
  if (child) {
    // The parent test spares a routine that was merely awaited by handle: it is not this one's
    // child and runs on.
    if (Entry* c = Find(child); c && c->parent == id) Finish(child);
  }
  // A parent waiting on this child goes on at once, as if the child had been a plain call.
  if (parent) {
    Entry* p = Find(parent);
    // A child that ends in its very first step finds the parent still running and does not resume
    // it here.
    if (p && !p->finished && !p->stopRequested && !p->running && p->handle &&
        p->handle.promise().wait.kind == WaitKind::Routine && p->handle.promise().wait.routine == id) {
      Resume(parent);
    }
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) { Finish(handle.Id()); }

// A null owner matches the routines started without one. Ids are gathered first because Finish can
// run destructors that start routines, and entries_ must not grow under the loop over it.
void RoutineScheduler::StopAll(const Component* owner) {
  std::vector<uint64_t> ids;
  for (auto& e : entries_) {
    if (e->owner == owner && !e->finished) {
      e->stopRequested = true;  // first mark them all, so no parent of this owner is resumed by a child's end
      ids.push_back(e->id);
    }
  }
  for (uint64_t id : ids) Finish(id);
}

void RoutineScheduler::StopEverything() {
  for (auto& e : entries_) e->stopRequested = true;
  for (size_t i = 0; i < entries_.size(); ++i) Finish(entries_[i]->id);
  Sweep();
}

bool RoutineScheduler::IsReady(const Entry& e, bool endOfFrame) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      // A wait begun in frame 10 fails this test until frame 11; the same test below holds back a
      // time already reached or a condition already true.
      return time_.frameCount > w.frame;
    case WaitKind::Seconds:
      return time_.frameCount > w.frame && time_.time >= w.until;
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::Until:
      return time_.frameCount > w.frame && (!w.predicate || w.predicate());
    case WaitKind::Routine:
      return !IsRunning(w.routine);
    case WaitKind::Async:
      if (blockOnAsync_ && w.operation) {
        while (!w.operation->IsDone()) {
          BackgroundJob::RunPending();  // where jobs share this thread, the one awaited may be queued
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
      return !w.operation || w.operation->IsDone();
  }
  return true;
}

double RoutineScheduler::NextWake() const {
  // With waits until 3.5 and 5.0 the answer is 3.5; add a routine waiting on a condition and the
  // current time is returned at once.
  double wake = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_) {
    if (e->finished || e->stopRequested) continue;
    const RoutineWait& w = e->handle.promise().wait;
    switch (w.kind) {
      case WaitKind::Seconds:
        wake = std::min(wake, w.until);
        break;
      case WaitKind::Routine:
        break;  // the child's own wait counts
      default:
        return time_.time;
    }
  }
  return wake;
}

void RoutineScheduler::ResumeFrame() { ResumePhase(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePhase(true); }

void RoutineScheduler::ResumePhase(bool endOfFrame) {
  const size_t n = entries_.size();  // routines started during this pass wait for the next one
  // The second bound matters when a routine calls StopEverything, whose Sweep shortens the list in
  // mid-pass.
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->finished || e->running || e->stopRequested) continue;
    // Tested before IsReady, so a predicate that uses the component is not called once it is gone.
    if (e->ownerLife && !*e->ownerLife) {
      Finish(e->id);
      continue;
    }
    if (IsReady(*e, endOfFrame)) Resume(e->id);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  // The map entry goes first, while the id can still be read; byId_ holds plain pointers that
  // would otherwise dangle.
  std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
    if (!e->finished) return false;
    byId_.erase(e->id);
    return true;
  });
}

}  // namespace engine
