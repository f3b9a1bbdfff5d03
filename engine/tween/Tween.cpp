/*
 * Turns a clock position into a loop, a time within it and a fraction, and drives the subclass
 * with them. Stepping and completing on Kill both go through GotoPosition, which runs Begin once
 * after the delay, then Apply, the update callback and Finish. A tween ends either through Finish,
 * which calls the completion callback, or through KillSilently, which calls OnKilled instead.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"

namespace engine {

// A NaN duration also becomes 0 and is logged: std::max returns its first argument when the
// comparison fails, and the negated test below is true for NaN.
Tween::Tween(float duration, EaseType ease) : duration_(std::max(0.f, duration)), ease_(ease) {
  if (!(duration >= 0.f)) Log::Warning("Tween duration " + std::to_string(duration) + " is negative; using 0");
}

void Tween::SetDelay(float seconds) {
  if (!(seconds >= 0.f)) {
    Log::Warning("Tween delay " + std::to_string(seconds) + " is negative; using 0");
    seconds = 0;
  }
  delay_ = seconds;
}

void Tween::SetLoops(int count, LoopType type) {
  if (count == 0 || count < -1) {
    Log::Warning("Tween loop count " + std::to_string(count) + " is not valid; using 1");
    count = 1;
  }
  loops_ = count;
  loopType_ = type;
}

void Tween::SetLink(const Object* object) { link_ = object ? object->LifeToken() : nullptr; }

void Tween::SetLifetime(const Object* object) {
  lifetime_ = object ? object->LifeToken() : nullptr;
  lifetimeObject_ = object;
}

float Tween::Span() const {
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return delay_ + duration_ * static_cast<float>(loops_);
}

bool Tween::Matches(const void* key) const { return key && key == target_; }

bool Tween::Matches(const Object* object) const {
  return object && (object == lifetimeObject_ || static_cast<const void*>(object) == target_);
}

// A null token means not bound; a token holding false means the object is gone.
bool Tween::TargetsAlive() const { return (!lifetime_ || *lifetime_) && (!link_ || *link_); }

void Tween::KillSilently() {
  if (!active_) return;
  active_ = false;
  OnKilled();
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (nested_) {
    Log::Warning("A tween inside a sequence is killed through its sequence");
    return;
  }
  if (complete && TargetsAlive()) {
    // An endless tween completes at the end value of a single loop.
    if (loops_ < 0) loops_ = 1;
    GotoPosition(Span());
  }
  // After a completion Finish has already cleared active_, so this does nothing and OnKilled is
  // not called.
  KillSilently();
}

void Tween::GotoPosition(float position) {
  if (!active_ || completed_) return;
  if (!TargetsAlive()) {
    KillSilently();
    return;
  }
  const float span = Span();
  position_ = std::min(std::max(position, 0.f), span);
  if (position_ < delay_) return;
  if (!started_) {
    // Set before Begin, so a nested call cannot capture the start values twice.
    started_ = true;
    Begin();
    if (!active_) return;
  }

  // The defaults describe the end of the last loop and stay when all loops are over or the
  // duration is 0. With duration 2 and 3 Yoyo loops, inner 3.5 gives loop 1 and loopTime 1.5,
  // mirrored to 0.5, so fraction 0.25. At inner 6, dividing would give a fourth loop at time 0;
  // the defaults give loop 2 at its end.
  const float inner = position_ - delay_;
  float loopTime = duration_;
  int loop = loops_ < 0 ? 0 : loops_ - 1;
  if (duration_ > 0.f && (loops_ < 0 || inner < duration_ * static_cast<float>(loops_))) {
    const float index = std::floor(inner / duration_);
    loop = static_cast<int>(index);
    loopTime = std::min(inner - index * duration_, duration_);
  }
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  if (backwards) loopTime = duration_ - loopTime;
  const float fraction = duration_ > 0.f ? loopTime / duration_ : (backwards ? 0.f : 1.f);
  Apply(loopTime, fraction);
  if (!active_ || completed_) return;  // killed or completed from inside
  if (onUpdate_) {
    onUpdate_();
    if (!active_ || completed_) return;
  }
  if (position_ >= span) Finish();
}

void Tween::Finish() {
  if (completed_) return;
  completed_ = true;
  active_ = false;
  // Last: the callback may start new tweens on the same target or kill this one's handle holder.
  if (onComplete_) {
    // Moved out first, so the running function survives a callback that sets a new OnComplete.
    Action fn = std::move(onComplete_);
    fn();
  }
}

}  // namespace engine
