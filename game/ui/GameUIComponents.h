#pragma once
// Makes the game's interface components loadable by name from scene and template data, with the interface
// toolkit's, the localised labels and the object pool's.
namespace Vantora {

// Safe to call more than once. The framework's localised label is registered as "Lumakit.LocaleText", since the
// game's own takes the plain name.
void RegisterGameUIComponents();

}  // namespace Vantora
