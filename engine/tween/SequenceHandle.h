#pragma once
// A handle on a sequence: places tweens and callbacks on it (before it starts playing, i.e. in the
// frame it was created), plus everything a TweenHandle does.
//
//   SequenceHandle s = tweens.CreateSequence();
//   s.Append(tweens.ScaleTo(t, Vec3(1.03f), 0.18f)).Append(tweens.ScaleTo(t, Vec3(1), 0.12f));
//   s.OnComplete([this] { busy = false; });
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<Sequence> sequence) : TweenHandle(sequence), sequence_(std::move(sequence)) {}

  SequenceHandle& Append(const TweenHandle& tween);
  // Runs alongside the previously placed tween.
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float time, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& AppendCallback(Action fn);
  SequenceHandle& InsertCallback(float time, Action fn);

  Sequence* GetSequence() const { return sequence_.get(); }

 private:
  std::shared_ptr<Sequence> sequence_;
};

}  // namespace engine
