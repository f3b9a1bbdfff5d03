#pragma once
// The game's state that outlives scenes but belongs to one run: the server's bundle manifest, the packaged-assets
// folder, the vibration clock, the language chosen for the run, the framework localiser's time postfixes. The
// world holds it (a world system), so a fresh world starts from the defaults: two runs in one process never
// share it and no test puts it back by hand. Each module keeps its own slot type next to the code that uses it.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace Vantora {

class GameRegistry final : public engine::WorldSystem {
 public:
  // The registry of `world`, added on first use.
  static GameRegistry& Of(engine::World& world) {
    if (GameRegistry* registry = world.GetSystem<GameRegistry>()) return *registry;
    return world.AddSystem<GameRegistry>();
  }
  // The registry of engine::World::Current(); null when there is no world.
  static GameRegistry* Current() {
    engine::World* world = engine::World::Current();
    return world ? &Of(*world) : nullptr;
  }

  // The slot of type S, value-initialised on first use; it lives as long as the world.
  template <class S>
  S& Slot() {
    std::shared_ptr<void>& slot = slots_[std::type_index(typeid(S))];
    if (!slot) slot = std::make_shared<S>();
    return *static_cast<S*>(slot.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace Vantora
