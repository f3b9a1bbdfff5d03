#include "game/ui/panels/SizeUnits.h"

#include "game/locale/LocaleManager.h"

namespace Vantora {

SizeUnits SizeUnits::Localised() {
  SizeUnits units;
  if (!LocaleManager::Exist()) return units;
  LocaleManager* locale = LocaleManager::Instance();
  // An id without an entry comes back as itself: keep the English name then.
  const std::string kb = locale->Get("SID_UNIT_KB"), mb = locale->Get("SID_UNIT_MB");
  if (kb != "SID_UNIT_KB") units.kilobytes = kb;
  if (mb != "SID_UNIT_MB") units.megabytes = mb;
  return units;
}

}  // namespace Vantora
