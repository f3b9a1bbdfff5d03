#pragma once
// The one place a puzzle is made: the template of a pack's puzzle, a fresh copy of it in the world, and its
// Shardgram set up for the play (PuzzleCreation::SetUp). The made puzzle becomes Game's CurrentShardgram.
// One per world; the templates are the asset manager's bundles' unless a run gives its own source (the
// one-puzzle entry's bundle, tests' templates).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "game/content/PuzzleData.h"

namespace engine {
class World;
}

namespace Vantora {

class Game;
class Shardgram;

class PuzzleFactory : public engine::WorldSystem {
 public:
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;
  // The puzzle's object template, or null. Shared: a bundle may rebuild a template nobody holds, so the
  // factory keeps it alive while it copies it.
  using TemplateSource = std::function<std::shared_ptr<const engine::GameObject>(const PuzzleData& puzzle)>;

  // The world's factory, added on first use.
  static PuzzleFactory& Of(engine::World& world);

  // Templates from `source` from now on; an empty one goes back to the asset manager's bundles.
  void UseTemplates(TemplateSource source) { source_ = std::move(source); }
  std::shared_ptr<const engine::GameObject> FindTemplate(const PuzzleData& puzzle) const;

  // Null (logged) when there is no template (Game's current puzzle stays as it was) or the template holds no
  // Shardgram (the copy goes at once and Game has no current puzzle).
  Shardgram* Create(Game& game, const PuzzleData& puzzle, uint8_t difficulty, bool isSelfSolvable, int tutorLock);
  // The tutorial puzzle at `tutorIndex` of "pack_0", locked to its tutorial axis.
  Shardgram* CreateTutor(Game& game, int tutorIndex);

 private:
  TemplateSource source_;
};

}  // namespace Vantora
