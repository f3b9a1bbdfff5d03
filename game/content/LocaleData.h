/*
 * A flat list of LocaleEntry pairs, reflected as an object with one Data array.
 */
#pragma once
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/LocaleEntry.h"

namespace CommonTypes {

struct LocaleData {
  std::vector<LocaleEntry> Data;

  REFLECT(LocaleData, Data)
};

}  // namespace CommonTypes
