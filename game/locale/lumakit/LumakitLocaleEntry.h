/*
 * A plain pair of SID and text that takes its strings by value and moves them in.
 */
#pragma once
#include <string>

#include "engine/core/Reflect.h"

namespace Lumakit {

struct LocaleEntry {
  std::string SID;
  std::string LString;

  LocaleEntry() = default;
  LocaleEntry(std::string sid, std::string lString) : SID(std::move(sid)), LString(std::move(lString)) {}

  REFLECT(LocaleEntry, SID, LString)
};

}  // namespace Lumakit
