/*
 * Collects tweens and callbacks with fixed start times and plays them from one clock. Placement
 * goes through Place or InsertCallback, which extend duration_ as the timeline grows, and is
 * refused once playback has begun. Begin then sorts the items, Apply cuts each clock step at the
 * item times it crosses, and Pass brings the items up to each cut. Killing the sequence kills its
 * tweens too.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

// Begin sorts items_ once and Pass iterates over it while callbacks run, so items added later
// would break both.
bool Sequence::CanPlace(const char* what) const {
  if (HasStarted() || !IsActive()) {
    Log::Warning(std::string("Sequence already running or finished; ") + what + " ignored");
    return false;
  }
  return true;
}

bool Sequence::Place(float time, const std::shared_ptr<Tween>& tween) {
  if (!CanPlace("tween")) return false;
  if (!tween) {
    Log::Warning("Sequence given no tween");
    return false;
  }
  if (tween.get() == this || tween->IsNested() || tween->HasStarted() || !tween->IsActive()) {
    Log::Warning("Tween already nested, started or finished cannot join a sequence");
    return false;
  }
  // An infinite span would make duration_ infinite, and a later Append would start at infinity.
  if (std::isinf(tween->Span())) {
    Log::Warning("Endlessly looping tween cannot join a sequence");
    return false;
  }
  tween->MarkNested();
  items_.push_back({time, tween, {}, false});
  lastStart_ = time;
  duration_ = std::max(duration_, time + tween->Span());
  return true;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) { return Place(duration_, tween); }

// Only tweens move lastStart_: after a 1 s tween and a 0.5 s interval, Join still starts at 0,
// while Append starts at 1.5.
bool Sequence::Join(const std::shared_ptr<Tween>& tween) { return Place(lastStart_, tween); }

bool Sequence::Insert(float time, const std::shared_ptr<Tween>& tween) { return Place(std::max(0.f, time), tween); }

bool Sequence::AppendInterval(float seconds) {
  if (!CanPlace("interval")) return false;
  duration_ += std::max(0.f, seconds);
  return true;
}

bool Sequence::AppendCallback(Action fn) { return InsertCallback(duration_, std::move(fn)); }

bool Sequence::InsertCallback(float time, Action fn) {
  if (!CanPlace("callback")) return false;
  time = std::max(0.f, time);
  items_.push_back({time, nullptr, std::move(fn), false});
  duration_ = std::max(duration_, time);
  return true;
}

void Sequence::SetLoops(int count, LoopType) {
  if (count != 1) Log::Warning("Sequences do not loop; playing once");
}

bool Sequence::TargetsAlive() const {
  if (!Tween::TargetsAlive()) return false;
  for (const Item& item : items_)
    if (item.tween && !item.tween->IsComplete() && !item.tween->TargetsAlive()) return false;
  return true;
}

void Sequence::Begin() {
  // Time order; among equal times the order of placement.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  time_ = 0;
}

void Sequence::OnKilled() {
  for (Item& item : items_)
    if (item.tween) item.tween->KillSilently();
}

bool Sequence::Pass(float time) {
  for (Item& item : items_) {
    if (time < item.start) break;  // sorted: nothing later has begun
    if (item.tween) {
      Tween& t = *item.tween;
      if (t.IsComplete()) continue;
      if (t.HasStarted() && time - item.start <= t.Elapsed()) continue;  // already there
      t.GotoPosition(time - item.start);
      // The step may have run callbacks that killed this sequence.
      if (!IsActive()) return false;
      if (!t.IsActive() && !t.IsComplete()) {  // its target went away
        KillSilently();
        return false;
      }
    } else if (!item.fired) {
      // Set before the call, so that a nested pass cannot fire it twice.
      item.fired = true;
      if (item.callback) item.callback();
      if (!IsActive()) return false;
    }
  }
  return true;
}

void Sequence::Apply(float loopTime, float) {
  // The clock never runs backwards. With a tween from 0 to 1 and a callback at 0.5, a step from 0
  // to 1 makes two passes, at 0.5 and at 1.
  const float to = std::max(loopTime, time_);
  float t = time_;
  // Step through every start, end and callback time the clock passes, so events keep their order.
  for (;;) {
    float next = to;
    for (const Item& item : items_) {
      const float s = item.start;
      if (s > t && s < next) next = s;
      if (item.tween) {
        const float e = s + item.tween->Span();
        if (e > t && e < next) next = e;
      }
    }
    if (!Pass(next)) return;
    time_ = next;
    if (next >= to) break;
    t = next;
  }
}

}  // namespace engine
