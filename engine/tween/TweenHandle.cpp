/*
 * Passes settings and control on to the shared tween, so every copy of a handle acts on the same
 * one, and silently skips the call when the handle is empty. The chained calls return a
 * TweenHandle even when made on a SequenceHandle, so placements such as Append must come earlier
 * in a chain.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (tween_) tween_->SetDelay(seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseType ease) {
  if (tween_) tween_->SetEase(ease);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  // SetLoops and SetRelative are virtual, so a sequence answers with its own override.
  if (tween_) tween_->SetLoops(count, type);
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (tween_) tween_->SetRelative(relative);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
  if (tween_) tween_->SetTarget(target);
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Object* object) {
  if (tween_) tween_->SetLink(object);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(Action fn) {
  // The tween has one completion slot; a second call replaces the first callback.
  if (tween_) tween_->OnComplete(std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(Action fn) {
  if (tween_) tween_->OnUpdate(std::move(fn));
  return *this;
}

TweenHandle& TweenHandle::Pause() {
  if (tween_) tween_->Pause();
  return *this;
}

TweenHandle& TweenHandle::Play() {
  if (tween_) tween_->Play();
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // The tween may finish inside (completion callbacks); keep it alive until then.
  if (std::shared_ptr<Tween> t = tween_) t->Kill(complete);
}

}  // namespace engine
