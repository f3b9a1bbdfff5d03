/*
 * Creates tweens, steps them once per update and finds them again by target or object. New tweens
 * wait in incoming_ until the next Advance moves them to running_, which leaves the caller time to
 * chain settings or fill a sequence. The transform shortcuts wrap a getter and a setter around a
 * Transform and bind the tween to its owner. Killing only marks tweens as ended; Advance later
 * removes them from the list.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PunchTween.h"

namespace engine {

TweenSystem::~TweenSystem() {
  // The world is going: nothing may be touched any more, nothing is called.
  for (auto& t : running_) t->KillSilently();
  // Dropping the lists would not be enough, because handles share ownership and can keep a tween
  // alive after the system is gone.
  for (auto& t : incoming_) t->KillSilently();
}

TweenSystem& TweenSystem::Of(World& world) {
  if (TweenSystem* s = world.GetSystem<TweenSystem>()) return *s;
  return world.AddSystem<TweenSystem>();
}

void TweenSystem::Update(World& world) {
  Advance(world.GetTime().deltaTime);
  // A tween that plays moves something in the next frame too; paused ones wait for a call that comes with one.
  bool playing = !incoming_.empty();
  // Advance emptied incoming_ before stepping, so anything in it now was made by a callback and
  // already counts as playing.
  for (size_t i = 0; !playing && i < running_.size(); ++i) playing = running_[i]->IsPlaying();
  if (playing) world.RequestFrame();
}

void TweenSystem::Advance(float dt) {
  // Tweens made since the last step join now; those made by callbacks below wait for the next step.
  for (auto& t : incoming_) running_.push_back(std::move(t));
  incoming_.clear();
  // Creating a tween in a callback only appends to incoming_, so running_ keeps its size and order
  // during the loop.
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *running_[i];
    // A nested tween gets its time from its sequence; stepping it here as well would move it
    // twice.
    if (!t.IsActive() || t.IsNested()) continue;
    // A paused tween is not advanced, so its targets are checked here; otherwise it would stay
    // listed for as long as it is paused, even with its object gone.
    if (!t.IsPlaying()) {
      if (!t.TargetsAlive()) t.KillSilently();
      continue;
    }
    t.Advance(dt);
  }
  // Removal waits until the loop is over so that the indices stay valid. A nested tween leaves the
  // list here but lives on in its sequence's items.
  std::erase_if(running_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

TweenHandle TweenSystem::Run(std::shared_ptr<Tween> tween) {
  if (!tween) return {};
  incoming_.push_back(tween);
  return TweenHandle(std::move(tween));
}

// The sequence is queued while still empty, so the caller has to place its items before the next
// Advance starts it.
SequenceHandle TweenSystem::CreateSequence() {
  auto s = std::make_shared<Sequence>();
  incoming_.push_back(s);
  return SequenceHandle(std::move(s));
}

// The interval stretches the sequence to `seconds`, and the callback lands at that end: for 2 s,
// duration_ becomes 2 and the callback sits at 2. A negative delay counts as 0. The link ends the
// wait with the object, while the target lets Kill find it. The returned base handle refers to the
// same sequence.
TweenHandle TweenSystem::DelayedCall(float seconds, Action fn, const Object* lifetime) {
  SequenceHandle s = CreateSequence();
  s.AppendInterval(seconds).AppendCallback(std::move(fn));
  if (lifetime) s.SetLink(lifetime).SetTarget(lifetime);
  return s;
}

// The lambdas keep a bare pointer to the transform, which is why its owner is passed as the
// lifetime object. The other transform shortcuts follow the same pattern.
TweenHandle TweenSystem::MoveTo(Transform& t, const Vec3& position, float duration) {
  Transform* p = &t;
  return To<Vec3>([p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); }, position, duration,
                  &t.Owner())
      .SetTarget(p);
}

TweenHandle TweenSystem::LocalMoveTo(Transform& t, const Vec3& position, float duration) {
  Transform* p = &t;
  return To<Vec3>([p] { return p->LocalPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, position,
                  duration, &t.Owner())
      .SetTarget(p);
}

TweenHandle TweenSystem::RotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  Transform* p = &t;
  // Angles are tweened as plain numbers and turned into a rotation only in the setter. From 0° to
  // 720°, linear progress of 0.25 gives 180°; as a quaternion the end would equal the start and
  // nothing would turn.
  if (mode == RotateMode::Euler) {
    return To<Vec3>([p] { return p->EulerAngles(); }, [p](const Vec3& e) { p->SetRotation(EulerToQuat(e)); }, euler,
                    duration, &t.Owner())
        .SetTarget(p);
  }
  return RotateTo(t, EulerToQuat(euler), duration);
}

TweenHandle TweenSystem::RotateTo(Transform& t, const Quat& rotation, float duration) {
  Transform* p = &t;
  return To<Quat>([p] { return p->Rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, rotation, duration,
                  &t.Owner())
      .SetTarget(p);
}

TweenHandle TweenSystem::LocalRotateTo(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  Transform* p = &t;
  if (mode == RotateMode::Euler) {
    return To<Vec3>([p] { return p->LocalEulerAngles(); }, [p](const Vec3& e) { p->SetLocalRotation(EulerToQuat(e)); },
                    euler, duration, &t.Owner())
        .SetTarget(p);
  }
  return LocalRotateTo(t, EulerToQuat(euler), duration);
}

TweenHandle TweenSystem::LocalRotateTo(Transform& t, const Quat& rotation, float duration) {
  Transform* p = &t;
  return To<Quat>([p] { return p->LocalRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, rotation,
                  duration, &t.Owner())
      .SetTarget(p);
}

TweenHandle TweenSystem::ScaleTo(Transform& t, const Vec3& scale, float duration) {
  Transform* p = &t;
  return To<Vec3>([p] { return p->LocalScale(); }, [p](const Vec3& s) { p->SetLocalScale(s); }, scale, duration,
                  &t.Owner())
      .SetTarget(p);
}

TweenHandle TweenSystem::ScaleTo(Transform& t, float uniformScale, float duration) {
  return ScaleTo(t, Vec3(uniformScale), duration);
}

// The scale to return to is read when the punch starts, so one that begins during another punch
// settles at whatever scale it caught in mid-swing. End the earlier one first.
TweenHandle TweenSystem::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Run(std::make_shared<PunchTween>([p] { return p->LocalScale(); }, [p](const Vec3& s) { p->SetLocalScale(s); },
                                          punch, duration, vibrato, elasticity, &t.Owner()))
      .SetTarget(p);
}

TweenHandle TweenSystem::PathTo(Transform& t, std::vector<Vec3> waypoints, float duration, int subdivisions) {
  Transform* p = &t;
  return Run(std::make_shared<PathTween>([p] { return p->Position(); }, [p](const Vec3& v) { p->SetPosition(v); },
                                         std::move(waypoints), duration, subdivisions, &t.Owner()))
      .SetTarget(p);
}

TweenHandle TweenSystem::LocalPathTo(Transform& t, std::vector<Vec3> waypoints, float duration, int subdivisions) {
  Transform* p = &t;
  return Run(std::make_shared<PathTween>([p] { return p->LocalPosition(); },
                                         [p](const Vec3& v) { p->SetLocalPosition(v); }, std::move(waypoints), duration,
                                         subdivisions, &t.Owner()))
      .SetTarget(p);
}

template <class Key>
std::vector<std::shared_ptr<Tween>> TweenSystem::Matching(const Key* key) const {
  std::vector<std::shared_ptr<Tween>> out;
  // A tween without an explicit target has a null target_ too, so a null key must not be compared
  // at all.
  if (!key) return out;
  for (const auto* list : {&running_, &incoming_})
    for (const auto& t : *list)
      if (t->IsActive() && !t->IsNested() && t->Matches(key)) out.push_back(t);
  return out;
}

template <class Key>
int TweenSystem::KillMatching(const Key* key, bool complete) {
  // Collected first: completion callbacks may start or kill other tweens meanwhile.
  const auto doomed = Matching(key);
  // The copied pointers keep every tween alive through these calls. The result counts the tweens
  // matched beforehand, even if a callback ends one of them earlier.
  for (const auto& t : doomed) t->Kill(complete);
  return static_cast<int>(doomed.size());
}

int TweenSystem::Kill(const void* target, bool complete) { return KillMatching(target, complete); }

int TweenSystem::Kill(const Object* object, bool complete) { return KillMatching(object, complete); }

// Works from a snapshot, so tweens that completion callbacks start meanwhile survive. Nested
// tweens are left out because they end through their sequence.
void TweenSystem::KillAll(bool complete) {
  std::vector<std::shared_ptr<Tween>> doomed;
  for (const auto* list : {&running_, &incoming_})
    for (const auto& t : *list)
      if (t->IsActive() && !t->IsNested()) doomed.push_back(t);
  for (const auto& t : doomed) t->Kill(complete);
}

bool TweenSystem::IsTweening(const void* target) const { return !Matching(target).empty(); }

bool TweenSystem::IsTweening(const Object* object) const { return !Matching(object).empty(); }

// Paused tweens and those still waiting in incoming_ count as well, so a result above 0 does not
// mean that anything is moving.
size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (const auto* list : {&running_, &incoming_})
    for (const auto& t : *list)
      if (t->IsActive() && !t->IsNested()) ++n;
  return n;
}

}  // namespace engine
