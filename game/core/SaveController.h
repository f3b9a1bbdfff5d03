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
  // Null when nothing is stored. Stored records are read field by field: a bad field keeps its default and a
  // bad entry is left out, each with an error line, and everything readable is kept. A text that cannot be read
  // at all is logged, copied under "<key>.unreadable" (so the next save of the key loses nothing) and counts as
  // absent.
  std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProfileData> LoadUserProfileData() const;

  // Records the solve in memory and rewrites the pack's stored record. True on a first solve.
  bool SaveSolvedPuzzle(ShardgramTypeDefs::UserProfile::UserProgress& progress,
                        const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, uint8_t difficulty);

  // Drops a puzzle's solve from memory (when `progress` is given) and from the pack's stored record; a pack
  // left with nothing is deleted from the store. Nothing happens when the puzzle was never solved.
  void ForgetPuzzle(ShardgramTypeDefs::UserProfile::UserProgress* progress, const std::string& packUID,
                    const std::string& puzzleUID);
  // The stored record of a pack, read as LoadUserProfileData reads the profile; null when absent or unreadable.
  std::shared_ptr<ShardgramTypeDefs::UserProfile::PackProgress> LoadPackProgress(const std::string& packUID) const;

 private:
  template <class T>
  std::shared_ptr<T> ReadStored(const std::string& key, const std::string& text) const;

  engine::PrefStore& store_;
};

}  // namespace Vantora
