#pragma once
// Makes the flow's components loadable by name (the main scene and the tutorial's template name them).
namespace Vantora {

void RegisterFlowComponents();

}  // namespace Vantora
