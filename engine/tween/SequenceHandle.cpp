/*
 * Passes each placement on to the sequence the handle holds and returns the handle itself, so
 * calls can be chained. The result of the sequence's own call is dropped, so a refused item does
 * not break the chain and the next call is still tried. An empty handle only logs a warning.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
bool Usable(const std::shared_ptr<Sequence>& s) {
  if (s) return true;
  Log::Warning("Sequence handle is empty; nothing placed");
  return false;
}
}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // An empty tween handle is not stopped here; its null pointer goes on to the sequence.
  if (Usable(sequence_)) sequence_->Append(tween.Shared());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (Usable(sequence_)) sequence_->Join(tween.Shared());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
  if (Usable(sequence_)) sequence_->Insert(time, tween.Shared());
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (Usable(sequence_)) sequence_->AppendInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(Action fn) {
  if (Usable(sequence_)) sequence_->AppendCallback(std::move(fn));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, Action fn) {
  if (Usable(sequence_)) sequence_->InsertCallback(time, std::move(fn));
  return *this;
}

}  // namespace engine
