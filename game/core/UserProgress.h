#pragma once
// Every solved puzzle, one record per pack with progress. Records are shared with their readers.
#include <memory>
#include <string>
#include <vector>

#include "game/core/PackProgress.h"

namespace ShardgramTypeDefs::UserProfile {

struct UserProgress {
  std::vector<std::shared_ptr<PackProgress>> packs;

  // The first record with that pack UID, or null.
  std::shared_ptr<PackProgress> GetPackProgress(const std::string& uid) const;
  int GetSolvedAmount() const;
};

}  // namespace ShardgramTypeDefs::UserProfile
