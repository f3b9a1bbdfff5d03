#pragma once
// The controller on the root of every puzzle object, for the whole life of one play: picks and validates the
// difficulty rules, plays the appearance, rolls the pieces every frame, holds the solution back for the mess,
// tests for a solving orientation at a fixed interval, flies the pieces together and starts the final effect.
//
// Structure of a puzzle object: the root carries Shardgram, DragAndRotate and a collider; its first child is
// the pieces' parent (each piece a PuzzlePiece with PuzzlePieceRotation); MeshEffectChanger shows the whole
// picture for the effects.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/content/FloatTriple.h"
#include "game/content/PuzzleConfiguration.h"
#include "game/content/PuzzleData.h"
#include "game/content/PuzzleDifficulty.h"
#include "game/puzzle/EDragAxisLock.h"
#include "game/puzzle/OnPuzzleSolveEvent.h"

namespace Vantora {

class DragAndRotate;
class MeshEffectChanger;

class Shardgram : public engine::Component {
 public:
  using PuzzleDataRecord = ShardgramTypeDefs::Puzzles::PuzzleData;
  using PuzzleDifficultyRecord = ShardgramTypeDefs::Puzzles::PuzzleDifficulty;
  using FloatTriple = CommonTypes::FloatTriple;

  OnPuzzleSolveEvent EventOnPuzzleSolve;
  OnPuzzleSolveEvent EventOnPuzzleSolveEnd;
  float SolutionCheckingFrequency = 1.f;
  PuzzleDataRecord PuzzleData;
  ShardgramTypeDefs::Puzzles::PuzzleConfiguration Configuration;
  float FrequencyCoef = 1.f;
  float FreqMulDeg2Rad = 1.f;
  float PuzzlePieceRollAngle = 0.f;
  engine::Ref<engine::GameObject> PuzzlePiecesParent;
  engine::Ref<Vantora::MeshEffectChanger> MeshEffectChanger;
  bool IsSolved = false;
  bool IsInitilized = false;
  engine::TweenHandle AppearTween;
  float GameStartedTime = 0.f;
  uint8_t Difficulty = 0;
  std::shared_ptr<PuzzleDifficultyRecord> PuzzleDifficulty;
  bool IsSelfSolvable = false;
  bool IsTutor = false;
  std::shared_ptr<FloatTriple> InitialPosition;
  float MessTimeUntilSolutionWillBeAvailable = 0.f;
  float MessDeltaAngle = 0.f;
  float PuzzleStartTime = 0.f;
  float Elapsedtime = 0.f;
  float MessPrevRotation = 0.f;
  bool bMessSolutionAvailable = false;
  REFLECT(Shardgram, SolutionCheckingFrequency, PuzzleData, Configuration, FrequencyCoef, FreqMulDeg2Rad,
          PuzzlePieceRollAngle, PuzzlePiecesParent, MeshEffectChanger, IsSolved, IsInitilized, GameStartedTime,
          Difficulty, PuzzleDifficulty, IsSelfSolvable, IsTutor, InitialPosition, MessTimeUntilSolutionWillBeAvailable,
          MessDeltaAngle, PuzzleStartTime, Elapsedtime, MessPrevRotation, bMessSolutionAvailable)

  // tutorLock: -1 for a normal puzzle, the tutorial index 0..2 otherwise.
  void Init(const PuzzleDataRecord& puzzleData, uint8_t ChosenDifficulty, int numSolvedPuzzles, bool isSelfSolvable,
            int tutorLock);
  // `finished` has no effect; `callback` runs 0.1 s into the disappearance (it normally destroys the puzzle).
  void Disappear(bool finished, engine::Action callback);
  void InterruptAppear();
  float GetSolutionProgress() const;
  void LockAxisForHint(EDragAxisLock eDragAxisLock);
  void OnHintAdComplete();
  void DisableMess();
  void RecalculateSolutionCountVariable(bool isZero);

  float PPuzzlePieceRollAngle() const { return PuzzlePieceRollAngle; }
  Vantora::DragAndRotate* DragAndRotate();

  // Steps of Init, open for tests.
  void ConfigurateDifficulty(uint8_t ChosenDifficulty);
  void EnableTutorLockMode(int tutorLock);
  std::shared_ptr<PuzzleDifficultyRecord> GetPuzzleDifficulty(uint8_t level) const;
  static std::shared_ptr<PuzzleDifficultyRecord> CopyPuzzleDifficulty(const PuzzleDifficultyRecord& difficulty);
  std::shared_ptr<PuzzleDifficultyRecord> ValidateCurrentDifficulty(std::shared_ptr<PuzzleDifficultyRecord> d);
  // Solution counts above 360 (one per degree) are content errors: logged and limited.
  static constexpr uint16_t MAX_SOLUTION_COUNT = 360;
  uint16_t LimitSolutionCount(uint16_t count) const;
  static std::shared_ptr<FloatTriple> ValidateInitialPosition(const std::shared_ptr<FloatTriple>& data);
  static bool IsSoutionPrecisionValid(const std::shared_ptr<FloatTriple>& data);
  bool IsSolveCombination() const;
  void CalculatePuzzlePieceRollAngle();
  void UpdateSolutionTimers();

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Appear(const FloatTriple& initialPosition, bool isSelfSolvable, float initialScale);
  void OnAppearComplete();
  engine::Routine CheckSolutionCoroutine();
  void MovePiecesTogetherCoroutine();
  void OnPuzzleSolveRoutine(bool IsFast);
  engine::Vec3 RootEulers() const;
  float SceneTime() const;
  float GameTime() const;

  engine::Ref<Vantora::DragAndRotate> dragAndRotate;
};

}  // namespace Vantora
