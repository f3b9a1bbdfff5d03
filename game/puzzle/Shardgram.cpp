/*
 * Runs one play of a puzzle as a chain of stages. Init fixes the rules and starts the entrance;
 * the entrance's end, or the first drag, starts the periodic solution check; a solving orientation
 * starts two turns that bring the picture to face the viewer, and their end starts the final
 * effect. Meanwhile OnUpdate derives the roll angle from the root's Z angle every frame, for the
 * pieces to read. FreqMulDeg2Rad, the roll's input from the solution count, is zeroed for the
 * entrance and the final turns. Until Init has finished, OnUpdate does nothing.
 */
#include "game/puzzle/Shardgram.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenSystem.h"
#include "game/content/Constants.h"
#include "game/platform/GameContext.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/PuzzleFeedback.h"
#include "game/puzzle/PuzzlePieceRotation.h"
#include "game/puzzle/PuzzleSettings.h"
#include "game/puzzle/SolutionRules.h"

namespace Vantora {

namespace {
constexpr float kAppearSeconds = 2.f;
constexpr float kReducedAppearSeconds = 0.3f;
constexpr float kDisappearSeconds = 2.f;
constexpr float kDisappearScale = 1.5f;
// Seconds from the start of the disappearance sequence, not a fraction of its length.
constexpr float kDisappearCallbackAt = 0.1f;
constexpr float kFaceViewerSeconds = 0.5f;
}  // namespace

// Looks the component up on first use and keeps the reference; callers must handle null. The
// method has the same name as the class, so inside Shardgram the type has to be written with its
// namespace.
Vantora::DragAndRotate* Shardgram::DragAndRotate() {
  if (!dragAndRotate) dragAndRotate = GetComponent<Vantora::DragAndRotate>();
  return dragAndRotate.Get();
}

// The clock of the mess wait. GameTime below is a different clock, used for the fast-solve test,
// so values of the two must not be subtracted from each other.
float Shardgram::SceneTime() const {
  const engine::World* world = GetWorld();
  return world ? world->GetTime().TimeSinceSceneLoad() : 0.f;
}

float Shardgram::GameTime() const {
  const engine::World* world = GetWorld();
  return world ? world->GetTime().Now() : 0.f;
}

engine::Vec3 Shardgram::RootEulers() const { return GetTransform().EulerAngles(); }

// The mess wait counts from here, while the fast-solve time counts from the end of the entrance.
// The entrance therefore uses up part of the wait.
void Shardgram::OnStart() { PuzzleStartTime = SceneTime(); }

void Shardgram::Init(const PuzzleDataRecord& puzzleData, uint8_t ChosenDifficulty, int numSolvedPuzzles,
                     bool isSelfSolvable, int tutorLock) {
  // Both flags must be set before ConfigurateDifficulty and Appear, which read them.
  IsSelfSolvable = isSelfSolvable;
  PuzzleData = puzzleData;
  IsTutor = tutorLock >= 0;

  // With no wait, the first UpdateSolutionTimers call already makes the solution available, and
  // with no angle there is no mess to work off.
  if (IsTutor || isSelfSolvable) {
    MessTimeUntilSolutionWillBeAvailable = 0.f;
    MessDeltaAngle = 0.f;
  } else {
    if (ChosenDifficulty == 1) {
      MessTimeUntilSolutionWillBeAvailable = 15.f;
    } else if (ChosenDifficulty == 2) {
      MessTimeUntilSolutionWillBeAvailable = 30.f;
    } else {
      // A negative messTime in the configuration means unset and falls through to the settings; 0
      // is a real value and means no wait.
      MessTimeUntilSolutionWillBeAvailable =
          Configuration.messTime >= 0.f ? Configuration.messTime : PuzzleSettings::GetMessTime(numSolvedPuzzles);
    }
    MessDeltaAngle = PuzzleSettings::GetMessDeltaAngle();
  }

  SolutionCheckingFrequency = PuzzleSettings::GetSolutionCheckFreq();
  Vantora::DragAndRotate* drag = DragAndRotate();
  if (drag) {
    drag->SetVars();
  } else {
    engine::Log::Error("Shardgram: the puzzle has no DragAndRotate", GetGameObject().Name());
  }

  if (engine::GameObject* pieces = PuzzlePiecesParent.Get()) {
    engine::Transform& t = pieces->GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
      // Each piece records its current angles as its authored ones, so this comes before the root
      // is turned below. Only direct children of the pieces' parent are reached.
      if (auto* rotation = t.ChildObject(i)->GetComponent<PuzzlePieceRotation>()) rotation->Init(this);
    }
  }

  ConfigurateDifficulty(ChosenDifficulty);
  // Needs the difficulty chosen on the line above, since the starting angles are part of it.
  InitialPosition = ValidateInitialPosition(PuzzleDifficulty->initialPosition);

  if (isSelfSolvable) {
    InitialPosition = std::make_shared<FloatTriple>(180.f, 90.f, 90.f);
    if (drag) drag->SetEnabled(false);
  } else if (IsTutor) {
    // Tutorial indices 0..2 become lock modes 1..3, the cases EnableTutorLockMode handles.
    EnableTutorLockMode(tutorLock + 1);
  }

  GetTransform().SetRotation(engine::EulerToQuat({InitialPosition->x, InitialPosition->y, InitialPosition->z}));

  IsInitilized = true;
  // With half the count n as the factor, z times the factor gains 180 degrees every 360/n degrees
  // of z. For n = 6 the factor is 3, so that happens every 60 degrees.
  FrequencyCoef = static_cast<float>(PuzzleDifficulty->solutionCount) * 0.5f;
  FreqMulDeg2Rad = FrequencyCoef * SolutionRules::kDeg2Rad;

  Appear(*InitialPosition, isSelfSolvable, 0.5f);

  // Lets the player cut the entrance short by dragging. The other two kinds of puzzle have
  // dragging switched off during the entrance, so they don't subscribe.
  if (!isSelfSolvable && !IsTutor && drag) drag->OnFirstDragEvent.Add(this, &Shardgram::InterruptAppear);
}

void Shardgram::ConfigurateDifficulty(uint8_t ChosenDifficulty) {
  Difficulty = ChosenDifficulty;
  // The changes below are made to a copy, so the configuration's record keeps its authored values
  // for the next play.
  PuzzleDifficulty = ValidateCurrentDifficulty(CopyPuzzleDifficulty(*GetPuzzleDifficulty(ChosenDifficulty)));
  if (IsSelfSolvable || IsTutor) return;
  if (ChosenDifficulty == 2) {
    if (MeshEffectChanger) MeshEffectChanger->SetHardDifficulty(true);
  } else if (ChosenDifficulty == 1) {
    // On normal difficulty the count from the settings replaces the record's own. The z precision
    // is only ever raised: 10 becomes 15, while 20 stays 20.
    PuzzleDifficulty->solutionCount = LimitSolutionCount(PuzzleSettings::GetNormalDifficultySolutionCount());
    if (PuzzleDifficulty->solutionPrecision->z < 15.f) PuzzleDifficulty->solutionPrecision->z = 15.f;
  }
}

// Never returns null: a level past the end of the list gets the first entry, and a missing entry
// gets a default record. With two entries, level 2 yields entry 0, not entry 1. The result may be
// the configuration's own shared record, so copy it before changing it.
std::shared_ptr<Shardgram::PuzzleDifficultyRecord> Shardgram::GetPuzzleDifficulty(uint8_t level) const {
  const auto& list = Configuration.difficulties;
  std::shared_ptr<PuzzleDifficultyRecord> d;
  if (level < list.size()) {
    d = list[level];
  } else if (!list.empty()) {
    d = list[0];
  }
  if (!d) {
    engine::Log::Error("Shardgram: no difficulty " + std::to_string(level) + " in the puzzle's configuration",
                       GetGameObject().Name());
    d = std::make_shared<PuzzleDifficultyRecord>();
  }
  return d;
}

// The two triples are held by shared pointers, so copying the struct alone would leave both
// records pointing at the same values. Null triples stay null for the validation steps to fill in.
std::shared_ptr<Shardgram::PuzzleDifficultyRecord> Shardgram::CopyPuzzleDifficulty(
    const PuzzleDifficultyRecord& source) {
  auto copy = std::make_shared<PuzzleDifficultyRecord>();
  copy->solutionCount = source.solutionCount;
  copy->rotationDumpCoef = source.rotationDumpCoef;
  if (!Constants::IsNull(source.solutionPrecision))
    copy->solutionPrecision = std::make_shared<FloatTriple>(*source.solutionPrecision);
  if (!Constants::IsNull(source.initialPosition))
    copy->initialPosition = std::make_shared<FloatTriple>(*source.initialPosition);
  return copy;
}

uint16_t Shardgram::LimitSolutionCount(uint16_t count) const {
  // More solutions than degrees would make the period between them zero.
  if (count <= MAX_SOLUTION_COUNT) return count;
  engine::Log::Error("[ERROR] " + GetGameObject().Name() + " Solution Count " + std::to_string(count) +
                     " is more than " + std::to_string(MAX_SOLUTION_COUNT) + "; using " +
                     std::to_string(MAX_SOLUTION_COUNT));
  return MAX_SOLUTION_COUNT;
}

// Corrects the record in place and returns the same pointer, so it must be given a copy. Counts of
// 1 and 2 become 3, but 0 passes unchanged.
std::shared_ptr<Shardgram::PuzzleDifficultyRecord> Shardgram::ValidateCurrentDifficulty(
    std::shared_ptr<PuzzleDifficultyRecord> d) {
  const std::string& name = GetGameObject().Name();
  if (d->solutionCount == 1 || d->solutionCount == 2) {
    engine::Log::Error("[ERROR] " + name + " Solution Count can't be less than 3! (Yet:))");
    d->solutionCount = 3;
  }
  d->solutionCount = LimitSolutionCount(d->solutionCount);
  if (d->rotationDumpCoef <= 1.f) {
    engine::Log::Error("[ERROR] " + name + "RotationDumpCoef can't be less or equal to 1! (Yet:))");
    d->rotationDumpCoef = 1.1f;
  }
  // A copy of the default, so the normal-difficulty adjustment never reaches the shared one.
  if (!IsSoutionPrecisionValid(d->solutionPrecision))
    d->solutionPrecision = std::make_shared<FloatTriple>(PuzzleSettings::GetSolutionPrecision());
  return d;
}

// Authored angles are returned as the same object, not a copy. Random ones start x and y at least
// 50 degrees from zero, the angles at which the picture faces the viewer, while z may fall
// anywhere in the turn.
std::shared_ptr<CommonTypes::FloatTriple> Shardgram::ValidateInitialPosition(const std::shared_ptr<FloatTriple>& data) {
  if (data) return data;
  const int x = engine::Random::Range(50, 180);
  const int y = engine::Random::Range(50, 180);
  const int z = engine::Random::Range(0, 360);
  return std::make_shared<FloatTriple>(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// All zeros count as unset, just like null. One non-zero axis is enough, so (0, 0, 10) is
// accepted.
bool Shardgram::IsSoutionPrecisionValid(const std::shared_ptr<FloatTriple>& data) {
  return data && !(data->x == 0.f && data->y == 0.f && data->z == 0.f);
}

// Modes 1 and 2 tilt the puzzle about one axis and limit that axis to 75; mode 3 tilts all three
// and widens the precision instead. Mode 3 writes to PuzzleDifficulty, so ConfigurateDifficulty
// must have run.
void Shardgram::EnableTutorLockMode(int tutorLock) {
  Vantora::DragAndRotate* drag = DragAndRotate();
  if (!drag) return;
  drag->AxisLock = static_cast<EDragAxisLock>(tutorLock);
  switch (tutorLock) {
    case 1:
      InitialPosition = std::make_shared<FloatTriple>(0.f, 50.f, 0.f);
      drag->AxisLimits = {0.f, 75.f, 0.f};
      break;
    case 2:
      InitialPosition = std::make_shared<FloatTriple>(50.f, 0.f, 0.f);
      drag->AxisLimits = {75.f, 0.f, 0.f};
      break;
    case 3:
      InitialPosition = std::make_shared<FloatTriple>(35.f, -43.f, 16.f);
      PuzzleDifficulty->solutionPrecision = std::make_shared<FloatTriple>(35.f, 35.f, 35.f);
      break;
    default:
      break;
  }
  // Dragging stays off during the entrance; OnAppearComplete switches it on again.
  drag->SetEnabled(false);
}

void Shardgram::Appear(const FloatTriple& initialPosition, bool isSelfSolvable, float initialScale) {
  // A scale this small is treated as unset, since the puzzle would be too small to see.
  if (Configuration.Scale < 0.01f) {
    engine::Log::Error("Scale is NULL!");
    Configuration.Scale = 1.f;
  }
  FreqMulDeg2Rad = 0.f;
  engine::Transform& t = GetTransform();
  t.SetLocalScale(engine::Vec3(1.f) * initialScale * Configuration.Scale);
  // The entrance starts turned away from its target: for angles (60, 90, 0) it begins at (240,
  // 270, 90) and ends at (60, 90, 0).
  t.SetRotation(engine::EulerToQuat({initialPosition.x + 180.f, initialPosition.y + 180.f, initialPosition.z + 90.f}));

  engine::World* world = GetWorld();
  if (!world) return;
  auto& tweens = engine::TweenSystem::Of(*world);
  // Reduced motion: the entrance's half turns and growth pass in a blink.
  const float seconds = GameContext::ReducedMotion() ? kReducedAppearSeconds : kAppearSeconds;
  tweens.ScaleTo(t, Configuration.Scale, seconds);
  const engine::Vec3 end =
      isSelfSolvable ? engine::Vec3(0.f) : engine::Vec3(initialPosition.x, initialPosition.y, initialPosition.z);
  // Only the turn is kept in AppearTween. Its completion starts play, and an interruption stops
  // the turn but leaves the growth running to full size.
  AppearTween = tweens.RotateTo(t, end, seconds, engine::RotateMode::Shortest);
  AppearTween.OnComplete([this] { OnAppearComplete(); });
}

// Reached when the entrance turn completes or through InterruptAppear. The handle is cleared
// first, so a later interruption finds no tween and cannot start a second solution check.
void Shardgram::OnAppearComplete() {
  AppearTween.Kill(false);
  AppearTween = {};
  FrequencyCoef = static_cast<float>(PuzzleDifficulty->solutionCount) * 0.5f;
  FreqMulDeg2Rad = FrequencyCoef * SolutionRules::kDeg2Rad;
  StartRoutine(CheckSolutionCoroutine());
  PuzzleFeedback::Vibrate();
  if (!IsSelfSolvable && !IsTutor) PuzzleFeedback::ShowPuzzleScreen();
  if (IsTutor) {
    if (Vantora::DragAndRotate* drag = DragAndRotate()) drag->SetEnabled(true);
  }
  // Taken here so that the entrance doesn't count against a fast solve.
  GameStartedTime = GameTime();
}

// Unsubscribes itself, so it acts on one drag only. If the entrance is already over, nothing else
// happens.
void Shardgram::InterruptAppear() {
  if (Vantora::DragAndRotate* drag = DragAndRotate()) drag->OnFirstDragEvent.Remove(this, &Shardgram::InterruptAppear);
  if (AppearTween && AppearTween.IsPlaying()) OnAppearComplete();
}

void Shardgram::OnUpdate() {
  if (!IsInitilized) return;
  // The roll comes first because both steps below use this frame's value. On the frame the
  // solution becomes available, MessPrevRotation equals the current roll, so nothing is taken off
  // the mess yet.
  CalculatePuzzlePieceRollAngle();
  UpdateSolutionTimers();
  if (bMessSolutionAvailable && MessDeltaAngle > 0.f) {
    // Every 3 degrees of roll change pays off 1 degree of the mess.
    MessDeltaAngle -= std::fabs(MessPrevRotation - PuzzlePieceRollAngle) / 3.f;
    MessPrevRotation = PuzzlePieceRollAngle;
  }
}

// Once set, the flag stays set and Elapsedtime stops advancing.
void Shardgram::UpdateSolutionTimers() {
  if (bMessSolutionAvailable) return;
  Elapsedtime = SceneTime() - PuzzleStartTime;
  if (Elapsedtime >= MessTimeUntilSolutionWillBeAvailable) {
    bMessSolutionAvailable = true;
    MessPrevRotation = PuzzlePieceRollAngle;
  }
}

void Shardgram::CalculatePuzzlePieceRollAngle() {
  RollInputs in;
  in.z = RootEulers().z;
  in.freqMulDeg2Rad = FreqMulDeg2Rad;
  in.rotationDumpCoef = PuzzleDifficulty ? PuzzleDifficulty->rotationDumpCoef : 1.1f;
  in.solutionCount = PuzzleDifficulty ? PuzzleDifficulty->solutionCount : 0;
  in.messSolutionAvailable = bMessSolutionAvailable;
  in.messDeltaAngle = MessDeltaAngle;
  PuzzlePieceRollAngle = SolutionRules::RollAngle(in);
}

// A puzzle without a difficulty or precision counts as unsolved.
bool Shardgram::IsSolveCombination() const {
  if (!PuzzleDifficulty || !PuzzleDifficulty->solutionPrecision) return false;
  return SolutionRules::IsSolveCombination(bMessSolutionAvailable, MessDeltaAngle, *PuzzleDifficulty->solutionPrecision,
                                           PuzzleDifficulty->solutionCount, RootEulers());
}

float Shardgram::GetSolutionProgress() const {
  return SolutionRules::SolutionProgress(RootEulers(), PuzzleDifficulty ? PuzzleDifficulty->solutionCount : 0);
}

engine::Routine Shardgram::CheckSolutionCoroutine() {
  while (!IsSolved) {
    // The test comes before the wait, so a solving orientation is noticed at most one interval
    // after it is reached, provided it is held that long.
    IsSolved = IsSolveCombination();
    if (IsSolved) {
      // Stops the player from turning the puzzle while the final turns run.
      if (Vantora::DragAndRotate* drag = DragAndRotate()) drag->SetEnabled(false);
      MovePiecesTogetherCoroutine();
      co_await engine::NextFrame{};
      co_return;
    }
    co_await engine::WaitSeconds{SolutionCheckingFrequency};
  }
}

void Shardgram::MovePiecesTogetherCoroutine() {
  // With the default limit of 5 seconds, a solve 4.2 seconds after the entrance is fast. A
  // self-solving puzzle never is.
  const bool isFast = !IsSelfSolvable && (GameTime() - GameStartedTime) < PuzzleSettings::GetFastSolutionSec();
  PuzzleFeedback::PlayConnectSound();
  EventOnPuzzleSolve.Raise(PuzzleData, isFast, Difficulty);
  FreqMulDeg2Rad = 0.f;
  float time = IsTutor ? 0.3f : 1.f;
  if (IsSelfSolvable) time = 0.f;

  engine::World* world = GetWorld();
  if (!world) return;
  auto& tweens = engine::TweenSystem::Of(*world);
  engine::Transform& t = GetTransform();
  // The first turn levels x and y but keeps z, so the picture faces the viewer before the second
  // turn brings it upright. A normal puzzle takes 0.5 + 1 = 1.5 seconds, a tutorial 0.5 + 0.3 =
  // 0.8, and a self-solving one no time.
  const float z = engine::QuatToEuler(t.LocalRotation()).z;
  tweens.RotateTo(t, engine::Vec3(0.f, 0.f, z), IsSelfSolvable ? 0.f : kFaceViewerSeconds)
      .OnComplete([this, &tweens, &t, time, isFast] {
        tweens.RotateTo(t, engine::Vec3(0.f), time).OnComplete([this, isFast] { OnPuzzleSolveRoutine(isFast); });
      });
}

void Shardgram::OnPuzzleSolveRoutine(bool IsFast) {
  // A tutorial solve is never reported as fast here, though EventOnPuzzleSolve may have reported
  // it so.
  EventOnPuzzleSolveEnd.Raise(PuzzleData, IsFast && !IsTutor && !IsSelfSolvable, Difficulty);
  PuzzleFeedback::PlaySuccessFeedback();
  if (!MeshEffectChanger) return;
  if (IsSelfSolvable) {
    MeshEffectChanger->SetGlareEffect();
  } else {
    MeshEffectChanger->SetUnframeEffect(true);
  }
}

void Shardgram::Disappear(bool /*finished*/, engine::Action callback) {
  // The greyscale is on a material shared between puzzles, so it has to be taken off before this
  // one goes.
  if (Difficulty == 2 && MeshEffectChanger) MeshEffectChanger->SetHardDifficulty(false);
  engine::World* world = GetWorld();
  if (!world) return;
  auto& tweens = engine::TweenSystem::Of(*world);
  auto sequence = tweens.CreateSequence();
  sequence.Append(tweens.ScaleTo(GetTransform(), kDisappearScale, kDisappearSeconds));
  sequence.InsertCallback(kDisappearCallbackAt, std::move(callback));
}

void Shardgram::LockAxisForHint(EDragAxisLock eDragAxisLock) {
  if (Vantora::DragAndRotate* drag = DragAndRotate()) drag->AxisLock = eDragAxisLock;
  engine::World* world = GetWorld();
  if (!world) return;
  const float z = RootEulers().z;
  // A zero-length turn levels x, puts y at 150 and keeps the player's z.
  engine::TweenSystem::Of(*world).RotateTo(GetTransform(), engine::Vec3(0.f, 150.f, z), 0.f);
}

// Drops the mess and the solution count together, which removes the count's share of the roll. The
// zero goes into this play's own copy of the difficulty.
void Shardgram::OnHintAdComplete() {
  MessTimeUntilSolutionWillBeAvailable = 0.f;
  MessDeltaAngle = 0.f;
  if (PuzzleDifficulty) PuzzleDifficulty->solutionCount = 0;
  FrequencyCoef = 0.f;
  FreqMulDeg2Rad = 0.f;
}

// Unlike OnHintAdComplete, leaves the solution count and the roll factors as they are.
void Shardgram::DisableMess() {
  MessTimeUntilSolutionWillBeAvailable = 0.f;
  MessDeltaAngle = 0.f;
}

// Zeroing touches only FreqMulDeg2Rad, so a later call with false can rebuild it from the solution
// count. After OnHintAdComplete that count is 0 and the result stays zero.
void Shardgram::RecalculateSolutionCountVariable(bool isZero) {
  if (isZero) {
    FreqMulDeg2Rad = 0.f;
    return;
  }
  FrequencyCoef = static_cast<float>(PuzzleDifficulty ? PuzzleDifficulty->solutionCount : 0) * 0.5f;
  FreqMulDeg2Rad = FrequencyCoef * SolutionRules::kDeg2Rad;
}

}  // namespace Vantora
