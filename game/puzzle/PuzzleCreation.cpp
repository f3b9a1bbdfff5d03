/*
 * Prepares puzzle templates for use in two stages. RegisterComponents makes the component types
 * known by name, so it has to run before a template that names them is loaded. SetUp then takes a
 * copy already made from such a template, hands the play's parameters to its Shardgram and returns
 * that controller to the caller.
 */
#include "game/puzzle/PuzzleCreation.h"

#include "engine/core/ComponentType.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/SphereCollider.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/Constants.h"
#include "game/puzzle/CustomPuzzleSetup.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/ExclamationVFX.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/NewSolvedVFX.h"
#include "game/puzzle/PuzzlePiece.h"
#include "game/puzzle/PuzzlePieceRotation.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/VFXDisableAfterPlay.h"
#include "game/puzzle/WaveMeshEffect.h"

namespace Vantora {
// RegisterIfAbsent leaves a type that is already registered alone, which is what makes repeated
// calls harmless. A new component used in puzzle templates needs its own line here.
void PuzzleCreation::RegisterComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.RegisterIfAbsent<Shardgram>();
  registry.RegisterIfAbsent<DragAndRotate>();
  registry.RegisterIfAbsent<PuzzlePiece>();
  registry.RegisterIfAbsent<PuzzlePieceRotation>();
  registry.RegisterIfAbsent<MeshEffectChanger>();
  registry.RegisterIfAbsent<CustomPuzzleSetup>();
  registry.RegisterIfAbsent<Hint>();
  registry.RegisterIfAbsent<ExclamationVFX>();
  registry.RegisterIfAbsent<VFXDisableAfterPlay>();
  registry.RegisterIfAbsent<NewSolvedVFX>();
  registry.RegisterIfAbsent<WaveMeshEffect>();
  registry.RegisterIfAbsent<engine::ParticleSystem>();
  registry.RegisterIfAbsent<engine::MeshFilter>();
  registry.RegisterIfAbsent<engine::MeshRenderer>();
  registry.RegisterIfAbsent<engine::BoxCollider>();
  registry.RegisterIfAbsent<engine::SphereCollider>();
}

// The copy stays the caller's: on the null return it is neither changed nor destroyed.
Shardgram* PuzzleCreation::SetUp(engine::GameObject& copy, const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle,
                                 uint8_t difficulty, int numSolvedPuzzles, bool isSelfSolvable, int tutorLock) {
  Shardgram* shardgram = copy.GetComponent<Shardgram>();
  if (!shardgram) {
    engine::Log::Error("PuzzleCreation: the template " + copy.Name() + " has no Shardgram");
    return nullptr;
  }
  shardgram->Init(puzzle, difficulty, numSolvedPuzzles, isSelfSolvable, tutorLock);
  // The scatter is added only after Init has returned, so it joins a puzzle whose difficulty and
  // starting turn are already set.
  if (!Constants::IsNull(shardgram->Configuration.puzzleSetup)) copy.AddComponent<CustomPuzzleSetup>();
  return shardgram;
}

}  // namespace Vantora
