#pragma once

namespace Vantora {

// Makes the game flow's components loadable by name (scene files and interface templates).
void RegisterFlowComponents();

}  // namespace Vantora
