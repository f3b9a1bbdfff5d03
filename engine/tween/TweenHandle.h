#pragma once
// A caller's hold on a tween: chainable settings and control, all of them safe on an empty handle
// ("no tween") and on a tween that has ended. Copies refer to the same tween.
//
//   TweenHandle h = tweens.ScaleTo(t, Vec3(1), 0.4f).SetDelay(0.2f).SetEase(EaseType::OutBounce);
//   h.OnComplete([this] { busy = false; });
//   h.Kill();  // stops it where it is; Kill(true) jumps to the end and completes
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  // Refers to a tween (running or not).
  bool IsValid() const { return tween_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  bool IsActive() const { return tween_ && tween_->IsActive(); }
  bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
  bool IsComplete() const { return tween_ && tween_->IsComplete(); }
  float Duration() const { return tween_ ? tween_->Duration() : 0.f; }
  float Elapsed() const { return tween_ ? tween_->Elapsed() : 0.f; }

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(EaseType ease);
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetRelative(bool relative = true);
  TweenHandle& SetTarget(const void* target);
  TweenHandle& SetLink(const Object* object);
  TweenHandle& OnComplete(Action fn);
  TweenHandle& OnUpdate(Action fn);
  TweenHandle& Pause();
  TweenHandle& Play();
  void Kill(bool complete = false);
  // Lets go of the tween (it runs on).
  void Reset() { tween_.reset(); }

  Tween* Get() const { return tween_.get(); }
  const std::shared_ptr<Tween>& Shared() const { return tween_; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.tween_ == b.tween_; }

 protected:
  std::shared_ptr<Tween> tween_;
};

}  // namespace engine
