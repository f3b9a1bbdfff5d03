#pragma once
// The world's tweens: creates them and runs them in the frame's Update phase (after the components'
// updates and the routines). A tween made during a frame before that phase takes its first step in the
// same frame, one made from inside a tween callback in the next; a tween of duration 0 lands (end value
// and completion) at its first step, never at creation. Finished and killed tweens are dropped.
//
//   auto& tweens = TweenSystem::Of(world);
//   tweens.RotateTo(root, Vec3(0, 150, z), 2.f).OnComplete([this] { OnAppeared(); });
//   tweens.To<float>([img] { return img->alpha; }, [img](float a) { img->alpha = a; }, 0.f, 0.6f, img);
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class World;

enum class RotateMode : uint8_t {
  Shortest,  // the shorter arc between start and end orientation (350° → 10° passes 0°)
  Euler,     // each Euler angle runs from its start value to the given one (720° turns twice)
};

class TweenSystem final : public WorldSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  // The world's tween system, added on first use.
  static TweenSystem& Of(World& world);

  void Update(World& world) override;
  // One step of every running tween; Update calls it with the frame's delta time.
  void Advance(float dt);

  // ---- generic ----
  // Tweens whatever the getter and setter reach, to `end` over `duration` seconds. With a lifetime
  // object the tween dies with it (and is found by it in Kill).
  template <class T>
  TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                 const Object* lifetime = nullptr);
  // Tweens a public field of an object (an engine object dies with the tween's lifetime check; the
  // object is also the tween's target for Kill).
  template <class C, class T>
  TweenHandle To(C* object, T C::*field, const T& end, float duration);
  // Runs any tween made by hand.
  TweenHandle Run(std::shared_ptr<Tween> tween);
  SequenceHandle CreateSequence();
  // Calls `fn` after `seconds`, unless the lifetime object is gone by then.
  TweenHandle DelayedCall(float seconds, Action fn, const Object* lifetime = nullptr);

  // ---- transforms (target: the transform; lifetime: its object) ----
  TweenHandle MoveTo(Transform& t, const Vec3& position, float duration);
  TweenHandle LocalMoveTo(Transform& t, const Vec3& position, float duration);
  TweenHandle RotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Shortest);
  TweenHandle RotateTo(Transform& t, const Quat& rotation, float duration);
  TweenHandle LocalRotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Shortest);
  TweenHandle LocalRotateTo(Transform& t, const Quat& rotation, float duration);
  // Scale is the transform's own (local) scale.
  TweenHandle ScaleTo(Transform& t, const Vec3& scale, float duration);
  TweenHandle ScaleTo(Transform& t, float uniformScale, float duration);
  TweenHandle PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
  // From where the object is, through the waypoints, in world or parent (local) space.
  TweenHandle PathTo(Transform& t, std::vector<Vec3> waypoints, float duration, int subdivisions = 10);
  TweenHandle LocalPathTo(Transform& t, std::vector<Vec3> waypoints, float duration, int subdivisions = 10);

  // ---- control ----
  // Kills the running tweens whose target is `target` (a transform for the shortcuts); returns how many.
  int Kill(const void* target, bool complete = false);
  // The same for the tweens bound to an object (all tweens of its transform, of its fields) or targeting it.
  int Kill(const Object* object, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  bool IsTweening(const Object* object) const;
  // Running top-level tweens (sequences count once).
  size_t ActiveCount() const;

 private:
  template <class Key>
  std::vector<std::shared_ptr<Tween>> Matching(const Key* key) const;
  template <class Key>
  int KillMatching(const Key* key, bool complete);

  std::vector<std::shared_ptr<Tween>> running_;
  std::vector<std::shared_ptr<Tween>> incoming_;
};

template <class T>
TweenHandle TweenSystem::To(std::type_identity_t<std::function<T()>> getter,
                            std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                            const Object* lifetime) {
  return Run(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration, lifetime));
}

template <class C, class T>
TweenHandle TweenSystem::To(C* object, T C::*field, const T& end, float duration) {
  const Object* lifetime = nullptr;
  if constexpr (std::is_base_of_v<Object, C>) lifetime = object;
  return To<T>([object, field] { return object->*field; }, [object, field](const T& v) { object->*field = v; }, end,
               duration, lifetime)
      .SetTarget(object);
}

}  // namespace engine
