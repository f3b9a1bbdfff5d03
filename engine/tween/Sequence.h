#pragma once
// A timeline of tweens and callbacks played as one tween. Items are placed at fixed times:
// Append puts a tween at the current end of the sequence, Join at the start of the previous placement,
// Insert at a given time; callbacks likewise. Within one update everything the clock passes happens in
// time order (a callback at 0.5 s fires before a tween that ends at 1 s completes, even when one frame
// covers both). Items are placed before the sequence starts; a nested tween is driven only by its
// sequence. The sequence's own clock is linear (each tween has its own easing) and it plays once.
// A sequence dies silently as soon as the target of any of its tweens still to finish is gone.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence() : Tween(0, EaseType::Linear) {}

  // Each returns false (and logs) when the item cannot be placed.
  bool Append(const std::shared_ptr<Tween>& tween);
  bool Join(const std::shared_ptr<Tween>& tween);
  bool Insert(float time, const std::shared_ptr<Tween>& tween);
  bool AppendInterval(float seconds);
  bool AppendCallback(Action fn);
  bool InsertCallback(float time, Action fn);

  // A sequence plays once.
  void SetLoops(int count, LoopType type) override;
  void SetRelative(bool) override {}

  bool TargetsAlive() const override;
  size_t ItemCount() const { return items_.size(); }

 private:
  struct Item {
    float start = 0;
    std::shared_ptr<Tween> tween;  // or a callback
    Action callback;
    bool fired = false;
  };

  bool CanPlace(const char* what) const;
  bool Place(float time, const std::shared_ptr<Tween>& tween);
  void Begin() override;
  void Apply(float loopTime, float fraction) override;
  void OnKilled() override;
  // Brings every item to sequence time `time`; false when the sequence died meanwhile.
  bool Pass(float time);

  std::vector<Item> items_;
  float lastStart_ = 0;
  float time_ = 0;
};

}  // namespace engine
