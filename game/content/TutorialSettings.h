#pragma once
// (pack UID, puzzle UID) lists of the tutorial.
#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/content/SharedRecordField.h"
#include "game/content/StrPair.h"

namespace ShardgramTypeDefs::Settings {

struct TutorialSettings {
  std::vector<std::shared_ptr<CommonTypes::StrPair>> selfSolvables;
  std::vector<std::shared_ptr<CommonTypes::StrPair>> tutorPuzzles;

  REFLECT(TutorialSettings, selfSolvables, tutorPuzzles)
};

}  // namespace ShardgramTypeDefs::Settings
