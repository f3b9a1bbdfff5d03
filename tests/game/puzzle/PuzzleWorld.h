/*
 * Builds a template puzzle from a four-triangle picture and gives tests short ways to copy it into
 * a world, turn it and let time pass. The constructor makes the template from a configuration, and
 * Create instantiates and initialises a copy of it. Create must come before Drag, Root or
 * SetRootEuler, since these work through the puzzle pointer it sets. Time moves in whole frames of
 * kFrame.
 */
#pragma once
// A world holding one small code-built puzzle (four triangles), stepped at 60 frames a second.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/tween/TweenSystem.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/Shardgram.h"
#include "game/puzzle/ShardgramTemplateBuilder.h"

namespace Vantora::test {

using ShardgramTypeDefs::Puzzles::PuzzleConfiguration;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::Puzzles::PuzzleDifficulty;

inline constexpr float kFrame = 1.f / 60.f;

// Precision and initial position may be null: the puzzle then plays with the settings' default
// precision and a random start.
inline std::shared_ptr<PuzzleDifficulty> MakeDifficulty(uint16_t count, float dump,
                                                        std::shared_ptr<CommonTypes::FloatTriple> precision = nullptr,
                                                        std::shared_ptr<CommonTypes::FloatTriple> initial = nullptr) {
  auto d = std::make_shared<PuzzleDifficulty>();
  d->solutionCount = count;
  d->rotationDumpCoef = dump;
  d->solutionPrecision = std::move(precision);
  d->initialPosition = std::move(initial);
  return d;
}

inline std::shared_ptr<CommonTypes::FloatTriple> Triple(float x, float y, float z) {
  return std::make_shared<CommonTypes::FloatTriple>(x, y, z);
}

// Four solutions, tolerances (5, 5, 10), no mess time, initial position (40, 60, 0).
inline PuzzleConfiguration DefaultConfiguration() {
  PuzzleConfiguration c;
  // The second entry has no initial position and the third has no precision either, so levels 1
  // and 2 exercise those fallbacks. The records are made anew on each call, so a test may change
  // them freely.
  c.difficulties = {MakeDifficulty(4, 2, Triple(5, 5, 10), Triple(40, 60, 0)), MakeDifficulty(4, 2, Triple(5, 5, 10)),
                    MakeDifficulty(4, 2)};
  c.messTime = 0;
  c.Scale = 1;
  return c;
}

class PuzzleWorld {
 public:
  explicit PuzzleWorld(const PuzzleConfiguration& config = DefaultConfiguration()) {
    engine::TweenSystem::Of(world);
    // The four triangles join the edges of a 1 x 1 square to its centre, which makes the picture's
    // outline the same after each quarter turn, in line with the default of four solutions.
    const std::vector<PictureTriangle> picture = {
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, 0}, engine::Color(1, 0, 0)},
        {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, engine::Color(0, 1, 0)},
        {{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 0}, engine::Color(0, 0, 1)},
        {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0, 0, 0}, engine::Color(1, 1, 0)}};
    templ = ShardgramTemplateBuilder::Build("test_Obj", picture, config);
  }

  // Each call adds another copy to the same world and points puzzle at it. Earlier copies stay in
  // the world, and a test that needs one must keep the returned pointer.
  Shardgram* Create(uint8_t difficulty = 0, int numSolved = 10, bool selfSolvable = false, int tutorLock = -1) {
    engine::GameObject* o = world.Instantiate(*templ);
    puzzle = o->GetComponent<Shardgram>();
    PuzzleData data;
    data.puzzleUID = "test";
    data.packUID = "pack_t";
    puzzle->Init(data, difficulty, numSolved, selfSolvable, tutorLock);
    return puzzle;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 2.1 s is 126 frames even if the float
  // division lands just under 126.
  void Seconds(float s) { Steps(static_cast<int>(s / kFrame + 0.5f)); }

  // The puzzle pointer is null until Create has run, so these helpers must not be called before
  // it.
  DragAndRotate& Drag() { return *puzzle->DragAndRotate(); }
  engine::Transform& Root() { return puzzle->GetTransform(); }
  void SetRootEuler(const engine::Vec3& e) { Root().SetRotation(engine::EulerToQuat(e)); }

  engine::World world;
  std::unique_ptr<engine::GameObject> templ;
  // This does not own the puzzle, which belongs to the world; it is the copy that Create made last
  // or one a test assigned.
  Shardgram* puzzle = nullptr;
};

}  // namespace Vantora::test
