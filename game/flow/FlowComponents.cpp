/*
 * Registers the flow's component types in the engine's shared registry, after those of the game's
 * interface; RegisterIfAbsent leaves a type that is already there alone, so calling this again
 * does no harm.
 */
#include "game/flow/FlowComponents.h"

#include "engine/core/ComponentType.h"
#include "game/flow/HandTapAnimation.h"
#include "game/flow/MainSceneController.h"
#include "game/flow/PointerDragAnimation.h"
#include "game/flow/TutorialStartScreen.h"
#include "game/ui/GameUIComponents.h"

namespace Vantora {

void RegisterFlowComponents() {
  RegisterGameUIComponents();
  auto& registry = engine::ComponentRegistry::Get();
  registry.RegisterIfAbsent<MainSceneController>();
  registry.RegisterIfAbsent<TutorialStartScreen>();
  registry.RegisterIfAbsent<PointerDragAnimation>();
  registry.RegisterIfAbsent<HandTapAnimation>();
}

}  // namespace Vantora
