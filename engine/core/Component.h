#pragma once
// Base of all behaviour attached to scene objects. Lifecycle, in the order the world calls it
// (docs/ARCHITECTURE.md has the full table):
//   OnCreate   once, when the component first exists on an object that is active in the hierarchy
//              (for an inactive object: when it first becomes active)
//   OnEnable   every time it becomes enabled and active in the hierarchy (right after OnCreate the first time)
//   OnStart    once, before its first OnUpdate; for a component added during a frame, on the next frame
//   OnUpdate / OnLateUpdate   every frame while enabled and active
//   OnDisable  every time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed (only if OnCreate ran)
//   OnPause    the application went to the background (true) or came back (false)
// Template objects (not in a world) get no calls at all.
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* Owner() const { return owner_; }
  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  World* GetWorld() const;
  const ComponentType& Type() const { return *type_; }
  const std::string& Name() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }
  // True once destruction has begun (its hooks are running or ran).
  bool IsDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Calls `fn` after `seconds` of game time, unless this component is destroyed or deactivated first.
  RoutineHandle Invoke(float seconds, Action fn);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The defaults tell the world that this type has no per-frame work, so it is skipped from then on;
  // an override must not call them.
  virtual void OnUpdate();
  virtual void OnLateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // A small tag a module gives its own kinds, so a walk over many components (the interface's, every frame)
  // tells them apart without typeid or casts. 0 for every other component.
  uint8_t KindTag() const { return kindTag_; }

 protected:
  Component() = default;
  void SetKindTag(uint8_t tag) { kindTag_ = tag; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // OnCreate ran
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool started_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;
  bool listed_ = false;       // in one of the world's enabled lists
  bool startParked_ = false;  // not started, inactive: out of the pending starts until enabled
  uint8_t kindTag_ = 0;
  int64_t frameAdded_ = 0;
  size_t updateSlot_ = static_cast<size_t>(-1);
};

}  // namespace engine

// Completes the templates above that need the object.
#include "engine/core/GameObject.h"
