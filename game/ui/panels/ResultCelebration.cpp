/*
 * Turns a difficulty and two optional pack records into the star count and solved count shown
 * after a solve.
 */
#include "game/ui/panels/ResultCelebration.h"

#include <algorithm>
#include <unordered_set>

namespace Vantora {

std::string ResultCelebration::ProgressText() const {
  if (PackTotal == 0) return {};
  return std::to_string(PackSolved) + "/" + std::to_string(PackTotal);
}

float ResultCelebration::ProgressFraction() const {
  return PackTotal == 0 ? 0.f : static_cast<float>(PackSolved) / static_cast<float>(PackTotal);
}

ResultCelebration ResultCelebration::For(uint8_t difficulty, const ShardgramTypeDefs::Puzzles::PackInfo* pack,
                                         const ShardgramTypeDefs::UserProfile::PackProgress* progress) {
  ResultCelebration c;
  // Difficulty 0 gives 1 star, 1 gives 2, and 2 or more gives 3.
  c.Stars = std::min<int>(difficulty, 2) + 1;
  if (!pack) return c;
  std::unordered_set<std::string> own;
  for (const auto& puzzle : pack->puzzles)
    if (puzzle) own.insert(puzzle->puzzleUID);
  c.PackTotal = static_cast<uint32_t>(own.size());
  if (!progress) return c;
  // A set, so a puzzle stored twice counts once: a pack of a, b, c with stored solves a, a, x
  // gives 1/3.
  std::unordered_set<std::string> solved;
  for (const auto& p : progress->puzzles)
    if (p && own.count(p->puzzleUID)) solved.insert(p->puzzleUID);
  c.PackSolved = static_cast<uint32_t>(solved.size());
  return c;
}

}  // namespace Vantora
