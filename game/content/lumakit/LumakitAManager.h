#pragma once
// The framework's singleton base: like the game's, under the framework's names, with an event raised each
// time an object of the class finishes initialisation. Only Destroy() clears the registration. As there, a read
// with none registered creates nothing: it logs and throws Vantora::MissingManager.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/content/AManager.h"

namespace Lumakit {

template <class T>
class AManager : public engine::Component {
 public:
  using InitComplete = engine::Event<>;

  static T* I() {
    if (T* existing = Instance.Get()) return existing;
    throw Vantora::MissingManager(T::kTypeName);
  }
  static bool Exist() { return Instance.Get() != nullptr; }
  static void Destroy(bool immediate) {
    T* existing = Instance.Get();
    Instance.Reset();
    if (!existing || !existing->GetWorld()) return;
    if (immediate)
      existing->GetWorld()->DestroyImmediate(existing->Owner());
    else
      existing->GetWorld()->Destroy(existing->Owner());
  }

  inline static InitComplete EventInitComplete;

  virtual void StartUp() {}

  void OnCreate() override {
    if (!Instance.Get()) {
      if (!bInitialized) InternalInit();
      Instance = static_cast<T*>(this);
    } else if (Instance.Get() != this && GetWorld()) {
      engine::Log::Error(std::string("Two singletons at a time! ") + Instance.Get()->Owner()->Name());
      GetWorld()->Destroy(Owner());
    }
  }

 protected:
  void InternalInit() {
    if (DontDOnLoad() && GetWorld()) GetWorld()->MarkPersistent(Owner());
    Init();
    bInitialized = true;
    EventInitComplete.Raise();
  }
  virtual void Init() {}
  virtual bool DontDOnLoad() const { return false; }

  bool bInitialized = false;
  inline static engine::Ref<T> Instance;
};

}  // namespace Lumakit
