/*
 * One reflected pair of strings, SID and LString, stored in LocaleData's list.
 */
#pragma once
#include <string>

#include "engine/core/Reflect.h"

namespace CommonTypes {

struct LocaleEntry {
  std::string SID;
  std::string LString;

  REFLECT(LocaleEntry, SID, LString)
};

}  // namespace CommonTypes
