/*
 * Searches and totals the pack records by walking the list, stepping over null entries.
 */
#include "game/core/UserProgress.h"

namespace ShardgramTypeDefs::UserProfile {

std::shared_ptr<PackProgress> UserProgress::GetPackProgress(const std::string& uid) const {
  for (const auto& pack : packs)
    if (pack && pack->packUID == uid) return pack;
  return nullptr;
}

// Packs with 3 and 5 records give 8.
int UserProgress::GetSolvedAmount() const {
  int total = 0;
  for (const auto& pack : packs)
    if (pack) total += static_cast<int>(pack->puzzles.size());
  return total;
}

}  // namespace ShardgramTypeDefs::UserProfile
