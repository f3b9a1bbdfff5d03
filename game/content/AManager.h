#pragma once
// Singleton base of the game's managers. One registered component per T, reached through Instance(); a read
// with none registered makes a bare object named after the class. A second object of the same class is
// destroyed when it is created, so the first one stays registered.
//
// Derived classes that override OnCreate/OnDestroy must call these first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace Vantora {

template <class T>
class AManager : public engine::Component {
 public:
  static T* Instance() {
    if (T* existing = instance.Get()) return existing;
    return Create();
  }
  static bool Exist() { return instance.Get() != nullptr; }
  // Destroys the registered object (now, or at the end of the frame); the registration is cleared either way.
  static void Destroy(bool immediate) {
    T* existing = instance.Get();
    instance.Reset();
    if (!existing || !existing->GetWorld()) return;
    if (immediate)
      existing->GetWorld()->DestroyImmediate(existing->Owner());
    else
      existing->GetWorld()->Destroy(existing->Owner());
  }

  virtual void StartUp() {}

  void OnCreate() override {
    if (!instance.Get()) {
      if (!initialized) Init();
      instance = static_cast<T*>(this);
    } else if (instance.Get() != this && GetWorld()) {
      GetWorld()->Destroy(Owner());
    }
  }
  void OnDestroy() override {
    if (instance.Address() == static_cast<T*>(this)) instance.Reset();
  }

 protected:
  static T* Create() {
    engine::World* world = engine::World::Current();
    if (!world) {
      engine::Log::Error(std::string("AManager: no world to create ") + T::kTypeName + " in");
      return nullptr;
    }
    engine::GameObject* object = world->CreateObject(T::kTypeName);
    T* component = object->AddComponent<T>();
    // An object added while the world is not running its hooks may not have registered yet.
    if (!instance.Get()) instance = component;
    return component;
  }

  virtual void Init() {
    if (DontDOnLoad() && GetWorld()) GetWorld()->MarkPersistent(Owner());
    initialized = true;
  }
  virtual bool DontDOnLoad() const { return false; }

  bool initialized = false;

 private:
  inline static engine::Ref<T> instance;
};

}  // namespace Vantora
