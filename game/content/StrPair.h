#pragma once
// Two texts: a (pack UID, puzzle UID) reference, or a (top, bottom) colour pair.
#include <string>
#include <utility>

#include "engine/core/Reflect.h"

namespace CommonTypes {

struct StrPair {
  std::string first;
  std::string second;

  StrPair() = default;
  StrPair(std::string first_, std::string second_) : first(std::move(first_)), second(std::move(second_)) {}

  REFLECT(StrPair, first, second)
};

}  // namespace CommonTypes
