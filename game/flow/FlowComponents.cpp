/*
 * Registers the three tutorial components by type, each only if the registry does not have it yet,
 * so a repeated call adds nothing.
 */
#include "game/flow/FlowComponents.h"

#include "engine/core/ComponentType.h"
#include "game/flow/HandTapAnimation.h"
#include "game/flow/PointerDragAnimation.h"
#include "game/flow/TutorialStartScreen.h"

namespace Vantora {

void RegisterFlowComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  // tutorial
  registry.RegisterIfAbsent<TutorialStartScreen>();
  registry.RegisterIfAbsent<PointerDragAnimation>();
  registry.RegisterIfAbsent<HandTapAnimation>();
}

}  // namespace Vantora
