/*
 * Plays catalogue puzzles one after another. PlayNext picks a candidate with Choose and hands it
 * to Create, which subscribes to the puzzle's solve event; that event saves the result and starts
 * a pause, after which the old puzzle is removed and PlayNext runs again. current_ marks the place
 * in the catalogue, puzzle_ the object on screen and level_ the number reported for it. Play jumps
 * to a named puzzle, and the sequence continues from there.
 */
#include "app/NextPuzzlePlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/Game.h"
#include "game/puzzle/Shardgram.h"

namespace vantora_app {

using ShardgramTypeDefs::Puzzles::PuzzleData;

void NextPuzzlePlayer::OnStart() {
  // Until the main scene controller exists, the level number reported with each puzzle is this player's.
  Vantora::Game* game = Vantora::Game::Instance();
  // The hook is stored in Game and may be called after this component is gone; going through the
  // Ref gives 0 then instead of using a dead pointer.
  engine::Ref<NextPuzzlePlayer> self(this);
  game->Hooks.currentPuzzleIndex = [self] { return self.Get() ? self->level_ : 0; };
  PlayNext();
}

// Counts from 1 across the packs that are not nested. With packs of 3 and 5 puzzles, the second
// puzzle of the second pack is number 5. A puzzle that is not found, or sits in a nested pack,
// gives 0.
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

namespace {

using PuzzlePtr = std::shared_ptr<PuzzleData>;

PuzzlePtr After(Vantora::Game& game, const PuzzlePtr& at) {
  if (!at) return game.GetNextNotSolvedPuzzle(nullptr, false, false, false);
  const ShardgramTypeDefs::Puzzles::ShardgramInfo info{at->packUID, at->puzzleUID};
  return game.GetNextNotSolvedPuzzle(&info, false, false, false);
}

// The next unsolved puzzle after `from` that has not failed, then from the start; when everything open is
// solved, the first puzzle of the catalogue (replayed rather than leaving an empty screen).
PuzzlePtr Choose(Vantora::Game& game, const PuzzlePtr& from, const std::vector<const PuzzleData*>& failed) {
  // Compares addresses, not ids, so `failed` has to hold pointers to the catalogue's own puzzle
  // objects.
  auto hasFailed = [&](const PuzzlePtr& p) { return std::find(failed.begin(), failed.end(), p.get()) != failed.end(); };
  PuzzlePtr next = After(game, from);
  while (next && hasFailed(next)) next = After(game, next);
  // Wraps around to the start, but only if the search began somewhere; with a null `from` it has
  // already covered the start.
  if (!next && from) {
    next = After(game, nullptr);
    while (next && hasFailed(next)) next = After(game, next);
  }
  if (next) return next;
  for (const auto& [uid, pack] : game.PackInfoDict()) {
    if (!pack) continue;
    for (const auto& puzzle : pack->puzzles)
      if (puzzle && !hasFailed(puzzle)) return puzzle;
  }
  return nullptr;
}

}  // namespace

void NextPuzzlePlayer::PlayNext() {
  Vantora::Game* game = Vantora::Game::Instance();
  size_t total = 0;
  for (const auto& [uid, pack] : game->PackInfoDict())
    if (pack) total += pack->puzzles.size();
  // A puzzle that cannot be created (its pack's bundle is missing, say) gives way to the next playable one.
  std::vector<const PuzzleData*> failed;
  PuzzlePtr from = current_;
  // Each failure adds one puzzle to `failed`, so total + 1 rounds are enough. With 2 puzzles,
  // rounds 0 and 1 can fail and round 2 finds nothing left.
  for (size_t attempt = 0; attempt <= total; ++attempt) {
    PuzzlePtr next = Choose(*game, from, failed);
    if (!next) break;
    if (Create(next)) return;
    engine::Log::Error("NextPuzzlePlayer: puzzle " + next->puzzleUID + " could not be created; trying the next one");
    failed.push_back(next.get());
    from = next;
  }
  engine::Log::Warning("NextPuzzlePlayer: the catalogue has no puzzle to play");
}

bool NextPuzzlePlayer::Create(const std::shared_ptr<PuzzleData>& next) {
  Vantora::Game* game = Vantora::Game::Instance();
  engine::Log::Info("NextPuzzlePlayer: playing " + next->packUID + "/" + next->puzzleUID);
  game->CurrentState = Vantora::GameState::PUZZLE;
  engine::Component* created = game->LoadAndCreatePuzzle(*next, 0, false, -1);
  auto* shardgram = dynamic_cast<Vantora::Shardgram*>(created);
  if (!shardgram) {
    // A component of another type is removed at once, so a failed attempt leaves no object behind
    // for the next one.
    if (created) GetWorld()->DestroyImmediate(&created->GetGameObject());
    return false;
  }
  // Changed only after success, so a failed puzzle does not move the place from which PlayNext
  // continues.
  current_ = next;
  puzzle_ = shardgram;
  level_ = LevelNumber(*next);
  game->OnLevelStart(level_, 0, next->puzzleUID);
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
  // Checked before anything is torn down: an unknown name leaves the current puzzle running.
  if (!wanted) {
    engine::Log::Error("NextPuzzlePlayer: no puzzle " + packUID + "/" + puzzleUID + " in the catalogue");
    return false;
  }
  // Cancels a pending NextAfterPause, which would otherwise destroy the puzzle created below and
  // move on.
  StopAllRoutines();
  if (engine::Component* old = puzzle_.Get()) GetWorld()->DestroyImmediate(&old->GetGameObject());
  puzzle_.Reset();
  if (Create(wanted)) return true;
  engine::Log::Error("NextPuzzlePlayer: puzzle " + puzzleUID + " could not be created");
  return false;
}

void NextPuzzlePlayer::OnPuzzleSolveEnd(const PuzzleData& puzzle, bool /*isFast*/, uint8_t difficulty) {
  Vantora::Game* game = Vantora::Game::Instance();
  game->CurrentState = Vantora::GameState::RESULT;
  // Saved before the routine starts, so the search for the next unsolved puzzle already knows
  // about this one.
  game->SaveSolvedPuzzle(puzzle, difficulty);
  StartRoutine(NextAfterPause());
}

engine::Routine NextPuzzlePlayer::NextAfterPause() {
  co_await engine::WaitSeconds{pauseAfterSolve};
  if (engine::Component* old = puzzle_.Get()) GetWorld()->Destroy(&old->GetGameObject());
  // Puts a frame between the Destroy request and the creation of the next puzzle.
  co_await engine::NextFrame{};
  PlayNext();
}

}  // namespace vantora_app
