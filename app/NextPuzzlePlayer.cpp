#include "app/NextPuzzlePlayer.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/Game.h"
#include "game/puzzle/Shardgram.h"

namespace vantora_app {

using ShardgramTypeDefs::Puzzles::PuzzleData;

void NextPuzzlePlayer::OnStart() {
  // Until the main scene controller exists, the level number reported with each puzzle is this player's.
  Vantora::Game* game = Vantora::Game::Instance();
  engine::Ref<NextPuzzlePlayer> self(this);
  game->Hooks.currentPuzzleIndex = [self] { return self.Get() ? self->level_ : 0; };
  PlayNext();
}

int NextPuzzlePlayer::LevelNumber(const PuzzleData& puzzle) const {
  int position = 0;
  for (const auto& [uid, pack] : Vantora::Game::Instance()->PackInfoDict()) {
    if (!pack || pack->isNested) continue;
    for (const auto& p : pack->puzzles) {
      if (!p) continue;
      ++position;
      if (p->packUID == puzzle.packUID && p->puzzleUID == puzzle.puzzleUID) return position;
    }
  }
  return 0;
}

void NextPuzzlePlayer::PlayNext() {
  Vantora::Game* game = Vantora::Game::Instance();
  std::shared_ptr<PuzzleData> next;
  if (current_) {
    const ShardgramTypeDefs::Puzzles::ShardgramInfo at{current_->packUID, current_->puzzleUID};
    next = game->GetNextNotSolvedPuzzle(&at, false, false, false);
  } else {
    next = game->GetNextNotSolvedPuzzle(nullptr, false, false, false);
  }
  if (!next && current_) next = game->GetNextNotSolvedPuzzle(nullptr, false, false, false);
  if (!next) {
    // Everything open is solved: replay from the first puzzle rather than leave an empty screen.
    for (const auto& [uid, pack] : game->PackInfoDict()) {
      if (pack && !pack->puzzles.empty()) {
        next = pack->puzzles.front();
        break;
      }
    }
  }
  if (!next) {
    engine::Log::Warning("NextPuzzlePlayer: the catalogue has no puzzle to play");
    return;
  }
  current_ = next;
  engine::Log::Info("NextPuzzlePlayer: playing " + next->packUID + "/" + next->puzzleUID);
  game->CurrentState = Vantora::GameState::PUZZLE;
  engine::Component* created = game->LoadAndCreatePuzzle(*next, 0, false, -1);
  auto* shardgram = dynamic_cast<Vantora::Shardgram*>(created);
  if (!shardgram) {
    engine::Log::Error("NextPuzzlePlayer: puzzle " + next->puzzleUID + " could not be created");
    return;
  }
  puzzle_ = shardgram;
  level_ = LevelNumber(*next);
  game->OnLevelStart(level_, 0, next->puzzleUID);
  shardgram->EventOnPuzzleSolveEnd.Add(this, &NextPuzzlePlayer::OnPuzzleSolveEnd);
}

void NextPuzzlePlayer::OnPuzzleSolveEnd(const PuzzleData& puzzle, bool /*isFast*/, uint8_t difficulty) {
  Vantora::Game* game = Vantora::Game::Instance();
  game->CurrentState = Vantora::GameState::RESULT;
  game->SaveSolvedPuzzle(puzzle, difficulty);
  StartRoutine(NextAfterPause());
}

engine::Routine NextPuzzlePlayer::NextAfterPause() {
  co_await engine::WaitSeconds{pauseAfterSolve};
  if (engine::Component* old = puzzle_.Get()) GetWorld()->Destroy(&old->GetGameObject());
  co_await engine::NextFrame{};
  PlayNext();
}

}  // namespace vantora_app
