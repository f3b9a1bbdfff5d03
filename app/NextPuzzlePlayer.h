#pragma once
// Stands in for the gallery until it exists: the main scene plays the player's next unsolved puzzle, stores
// each solve and moves on to the next one, so the game can be played from the first puzzle to the last.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/PuzzleData.h"

namespace vantora_app {

class NextPuzzlePlayer : public engine::Component {
 public:
  // Seconds the solved picture stays on screen before the next puzzle.
  float pauseAfterSolve = 3.f;

  void OnStart() override;
  // Replaces the puzzle on screen with this one (a pack just downloaded, say); false when the catalogue has no
  // such puzzle or its pack is not registered.
  bool Play(const std::string& packUID, const std::string& puzzleUID);

  REFLECT(NextPuzzlePlayer, pauseAfterSolve)

 private:
  void PlayNext();
  // Creates the puzzle and follows its solve; false (nothing left on screen) when it cannot be made.
  bool Create(const std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData>& puzzle);
  void OnPuzzleSolveEnd(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle, bool isFast, uint8_t difficulty);
  engine::Routine NextAfterPause();
  // The puzzle's position (from 1) among the catalogue's puzzles of packs that are not nested.
  int LevelNumber(const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle) const;

  std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzleData> current_;
  engine::Ref<engine::Component> puzzle_;
  int level_ = 0;
};

}  // namespace vantora_app
