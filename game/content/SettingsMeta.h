#pragma once
// Names a settings file for the binary settings loader.
#include <string>

#include "engine/core/Reflect.h"

namespace CommonTypes {

struct SettingsMeta {
  std::string name;

  REFLECT(SettingsMeta, name)
};

}  // namespace CommonTypes
