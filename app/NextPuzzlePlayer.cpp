#include "app/NextPuzzlePlayer.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/Game.h"
#include "game/puzzle/Shardgram.h"

namespace vantora_app {

using ShardgramTypeDefs::Puzzles::PuzzleData;

void NextPuzzlePlayer::OnStart() { PlayNext(); }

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
  Create(next);
}

bool NextPuzzlePlayer::Create(const std::shared_ptr<PuzzleData>& next) {
  Vantora::Game* game = Vantora::Game::Instance();
  current_ = next;
  engine::Log::Info("NextPuzzlePlayer: playing " + next->packUID + "/" + next->puzzleUID);
  game->CurrentState = Vantora::GameState::PUZZLE;
  engine::Component* created = game->LoadAndCreatePuzzle(*next, 0, false, -1);
  auto* shardgram = dynamic_cast<Vantora::Shardgram*>(created);
  if (!shardgram) {
    engine::Log::Error("NextPuzzlePlayer: puzzle " + next->puzzleUID + " could not be created");
    return false;
  }
  puzzle_ = shardgram;
  shardgram->EventOnPuzzleSolveEnd.Add(this, &NextPuzzlePlayer::OnPuzzleSolveEnd);
  return true;
}

bool NextPuzzlePlayer::Play(const std::string& packUID, const std::string& puzzleUID) {
  Vantora::Game* game = Vantora::Game::Instance();
  std::shared_ptr<PuzzleData> wanted;
  for (const auto& [uid, pack] : game->PackInfoDict()) {
    if (!pack || uid != packUID) continue;
    for (const auto& p : pack->puzzles)
      if (p && p->puzzleUID == puzzleUID) wanted = p;
  }
  if (!wanted) {
    engine::Log::Error("NextPuzzlePlayer: no puzzle " + packUID + "/" + puzzleUID + " in the catalogue");
    return false;
  }
  StopAllRoutines();
  if (engine::Component* old = puzzle_.Get()) GetWorld()->DestroyImmediate(&old->GetGameObject());
  puzzle_.Reset();
  return Create(wanted);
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
