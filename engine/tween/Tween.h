#pragma once
// One animation on the timeline of the tween system: a value tween, a punch, a path or a sequence of
// those. Tweens are shared objects held by the system (while they run on their own), by a parent
// sequence (while nested) and by any number of handles (TweenHandle); the handles never keep a dead
// tween running. Time runs in the system's update: the delay first, then `duration` seconds per loop.
//
// Lifetime: a tween bound to an engine object (its target or a link) dies silently, without any
// callback, once that object is destroyed, and never touches it again.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end value to the start value
};

class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings (meant to be given before the tween starts) ----
  void SetDelay(float seconds);
  void SetEase(EaseType ease) { ease_ = ease; }
  // count -1 loops for ever (such a tween never completes by itself and cannot be nested).
  virtual void SetLoops(int count, LoopType type);
  virtual void SetRelative(bool relative) { relative_ = relative; }
  // The identity that `TweenSystem::Kill(target)` finds this tween by.
  void SetTarget(const void* target) { target_ = target; }
  // Ties the tween to one more engine object: it dies silently with it.
  void SetLink(const Object* object);
  void OnComplete(Action fn) { onComplete_ = std::move(fn); }
  void OnUpdate(Action fn) { onUpdate_ = std::move(fn); }

  // ---- control ----
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  // Ends the tween. With complete it first jumps to the end (end values applied, completion callbacks
  // fired once); a tween inside a sequence is controlled through its sequence and ignores this.
  void Kill(bool complete = false);

  // ---- state ----
  // Not killed and not finished.
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return completed_; }
  bool HasStarted() const { return started_; }
  bool IsNested() const { return nested_; }
  float Duration() const { return duration_; }
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  EaseType GetEase() const { return ease_; }
  // Time run so far, the delay included.
  float Elapsed() const { return position_; }
  // Delay plus all loops; infinite for endless loops.
  float Span() const;
  const void* Target() const { return target_; }
  // Matches the explicit target, or the object the tween is bound to.
  bool Matches(const void* key) const;
  bool Matches(const Object* object) const;
  // False once the target or a linked object is gone.
  virtual bool TargetsAlive() const;

  // ---- driven by the system and by sequences ----
  // Moves the tween's clock forward (top-level tweens).
  void Advance(float dt) { GotoPosition(position_ + dt); }
  // Puts the tween at `position` seconds after its creation (delay included), clamped to its span.
  void GotoPosition(float position);
  void MarkNested() { nested_ = true; }
  // Dies without completing and without callbacks.
  void KillSilently();

 protected:
  explicit Tween(float duration, EaseType ease = kDefaultEase);

  // Called once, when the delay is over: capture start values here.
  virtual void Begin() {}
  // `loopTime` runs 0 … duration within one loop (already mirrored on yoyo loops); `fraction` is
  // loopTime / duration (1 for a duration of 0).
  virtual void Apply(float loopTime, float fraction) = 0;
  // The tween was killed: release what it drives.
  virtual void OnKilled() {}

  void SetLifetime(const Object* object);
  bool IsRelative() const { return relative_; }

  float duration_ = 0;
  EaseType ease_ = kDefaultEase;

 private:
  void Finish();

  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  float position_ = 0;
  bool relative_ = false;
  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool nested_ = false;
  const void* target_ = nullptr;
  const Object* lifetimeObject_ = nullptr;
  std::shared_ptr<bool> lifetime_;
  std::shared_ptr<bool> link_;
  Action onComplete_;
  Action onUpdate_;
};

}  // namespace engine
