/*
 * Gives derived settings records a Name; GeneralSettings names it as its reflected base.
 */
#pragma once
#include <string>

#include "engine/core/Reflect.h"

namespace CommonTypes {

struct BaseSettings {
  std::string Name;

  REFLECT(BaseSettings, Name)
};

}  // namespace CommonTypes
