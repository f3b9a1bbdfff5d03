#pragma once
// A reference to one puzzle of the catalogue.
#include <string>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::Puzzles {

struct ShardgramInfo {
  std::string packUID;
  std::string puzzleUID;

  REFLECT(ShardgramInfo, packUID, puzzleUID)
};

}  // namespace ShardgramTypeDefs::Puzzles
