#pragma once
// The only writer of progress and profile: one compact JSON text per pack under the pack's UID, the profile
// under "USER_PROFILE_DATA". Stateless apart from the store it writes to.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/PrefStore.h"
#include "game/content/PuzzleData.h"
#include "game/core/PackProgress.h"
#include "game/core/UserProfileData.h"
#include "game/core/UserProgress.h"

namespace Vantora {

class SaveController {
 public:
  static constexpr const char* USER_PROFILE_DATA = "USER_PROFILE_DATA";

  explicit SaveController(engine::PrefStore& store) : store_(store) {}

  void SaveUserProfileData(const ShardgramTypeDefs::UserProfile::UserProfileData& data);
  // Null when nothing is stored; a stored text that does not read as a profile is logged and counts as absent.
  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProfileData> LoadUserProfileData() const;

  // Records the solve in memory and rewrites the pack's stored record. True on a first solve.
  bool SaveSolvedPuzzle(ShardgramTypeDefs::UserProfile::UserProgress& progress,
                        const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, uint8_t difficulty);

  // The stored record of a pack; null when absent, or (logged) when it is not a pack record. The stored text
  // itself is left alone.
  std::shared_ptr<ShardgramTypeDefs::UserProfile::PackProgress> LoadPackProgress(const std::string& packUID) const;

 private:
  engine::PrefStore& store_;
};

}  // namespace Vantora
