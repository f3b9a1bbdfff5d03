#pragma once
// Makes the framework's pool components loadable by name from scene and template data.
namespace Vantora {

// TheObjectPool, PoolObject and DisableAfterPlay; safe to call more than once.
void RegisterCoreComponents();

}  // namespace Vantora
