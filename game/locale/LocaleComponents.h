#pragma once
// Makes the localised label loadable by name from scene and template data.
namespace Vantora {

// LocaleText; safe to call more than once.
void RegisterLocaleComponents();

}  // namespace Vantora
