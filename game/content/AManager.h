#pragma once
// Singleton base of the game's managers. One registered component per T, reached through Instance(). The
// start-up sequence (or a scene file, or a test's fixture) creates each manager; a read never does, because a
// bare object made on demand would lack what the scene gives it and would hide a fault in the start-up order:
// a read with none registered logs the error and throws MissingManager. Exist() asks without failing. A second
// object of the same class is destroyed when it is created, so the first one stays registered.
//
// Derived classes that override OnCreate/OnDestroy must call these first.
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace Vantora {

// A manager read before the start-up sequence (or the test's fixture) created it.
class MissingManager : public std::logic_error {
 public:
  explicit MissingManager(const std::string& typeName)
      : std::logic_error("no " + typeName + " exists; managers are created by the start-up sequence") {
    engine::Log::Error("AManager: " + std::string(what()));
  }
};

template <class T>
class AManager : public engine::Component {
 public:
  static T* Instance() {
    if (T* existing = instance.Get()) return existing;
    throw MissingManager(T::kTypeName);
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
