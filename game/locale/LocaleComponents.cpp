/*
 * Puts the localised label's type into the component registry unless it is already there.
 */
#include "game/locale/LocaleComponents.h"

#include "engine/core/ComponentType.h"
#include "game/locale/LocaleText.h"

namespace Vantora {

void RegisterLocaleComponents() { engine::ComponentRegistry::Get().RegisterIfAbsent<LocaleText>(); }

}  // namespace Vantora
