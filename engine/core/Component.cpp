/*
 * Forwards to the owning object and its world, and keeps the enable and disable hooks paired.
 * Routines belong to the world's scheduler, with this component passed as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The arguments are taken by value so the coroutine keeps its own copies while it waits.
Routine InvokeAfter(float seconds, Action fn) {
  co_await WaitSeconds{seconds};
  if (fn) fn();
}
}  // namespace

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World* Component::GetWorld() const { return owner_ ? owner_->GetWorld() : nullptr; }
const std::string& Component::Name() const { return owner_->Name(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->IsInWorld() && owner_->ActiveInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is kept even when no hook can run now.
  if (!owner_ || !owner_->IsInWorld() || !owner_->ActiveInHierarchy() || !created_ || destroyed_) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    enabledCalled_ = true;
    owner_->GetWorld()->NoteEnabled(*this, true);
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    owner_->GetWorld()->NoteEnabled(*this, false);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  World* w = GetWorld();
  // A disabled component on an active object may still start one. On refusal the handle is empty,
  // and Invoke never calls its function.
  if (!w || !owner_->ActiveInHierarchy() || destroyed_) {
    Log::Error("A routine cannot start on an inactive object", owner_ ? owner_->Name() : std::string());
    return {};
  }
  return w->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (World* w = GetWorld()) w->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (World* w = GetWorld()) w->Routines().StopAll(this);
}

void Component::OnUpdate() {
  if (World* w = GetWorld()) w->StopTicking(*this, World::kTickUpdate);
}

void Component::OnLateUpdate() {
  if (World* w = GetWorld()) w->StopTicking(*this, World::kTickLateUpdate);
}

RoutineHandle Component::Invoke(float seconds, Action fn) { return StartRoutine(InvokeAfter(seconds, std::move(fn))); }

}  // namespace engine
