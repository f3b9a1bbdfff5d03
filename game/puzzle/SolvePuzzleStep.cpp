#include "game/puzzle/SolvePuzzleStep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {
namespace {

constexpr float kLevelTolerance = 0.6f;  // degrees: "at" a target angle
constexpr float kSpinPerFrame = 6.f;     // degrees of roll per frame while paying off the mess
constexpr float kScreenMargin = 0.1f;    // fraction of the screen kept clear before the pointer is re-centred

float Wrap180(float a) { return engine::WrapAngle180(a); }

class SolveStepImpl final : public engine::AutomationStep {
 public:
  explicit SolveStepImpl(float timeout) : timeout_(timeout) {}

  void Begin(engine::AutomationContext& ctx) override { start_ = ctx.world.GetTime().time; }

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    engine::World& world = ctx.world;
    if (world.GetTime().time - start_ > timeout_)
      return engine::StepResult::Fail("solvePuzzle: not solved after " + std::to_string(static_cast<int>(timeout_)) +
                                      " s of game time");
    Shardgram* puzzle = world.FindObjectOfType<Shardgram>();
    if (!puzzle || !puzzle->IsInitilized) return engine::StepResult::Running();
    if (puzzle->IsSolved) {
      if (ctx.pointerPressed) ctx.SetPointer(ctx.pointerPosition, false);
      return engine::StepResult::Yield();
    }
    engine::Camera* camera = engine::Camera::Main(world);
    DragAndRotate* drag = puzzle->DragAndRotate();
    if (!camera || !drag) return engine::StepResult::Fail("solvePuzzle: no main camera or drag component");

    const engine::ScreenInfo screen = engine::Display::ScreenOf(world);
    // Re-centre: a still held frame (deltas 0, so no inertia), a release, then a press on the puzzle.
    if (recentre_ > 0) {
      --recentre_;
      if (recentre_ == 1) ctx.SetPointer(ctx.pointerPosition, false);
      return engine::StepResult::Running();
    }
    if (!ctx.pointerPressed) {
      const engine::Vec3 p = camera->WorldToScreenPoint(puzzle->GetTransform().Position());
      ctx.SetPointer({p.x, p.y}, true);
      return engine::StepResult::Running();
    }
    if (!drag->IsEnabled()) return engine::StepResult::Running();  // a tutorial still appearing

    const engine::Vec3 w0 = camera->ScreenToWorldPoint({0, 0, DragAndRotate::kPointerDepth});
    const engine::Vec3 w1 = camera->ScreenToWorldPoint({1, 1, DragAndRotate::kPointerDepth});
    const float degPerPixelX = std::fabs(w1.x - w0.x) * drag->DeltaCoef;
    const float degPerPixelY = std::fabs(w1.y - w0.y) * drag->DeltaCoef;
    if (degPerPixelX <= 0.f || degPerPixelY <= 0.f) return engine::StepResult::Fail("solvePuzzle: flat camera");

    const float cap = std::max(1.f, drag->MaxSpeed * 0.8f);
    engine::Vec2 next;
    if (drag->AxisLock == EDragAxisLock::XY) {
      // Only diagonal drags turn, about one tilted axis: walk along it while the distance to the solution
      // shrinks, turn back with a shorter stride when it grows.
      const float e = DistanceToSolution(*puzzle);
      if (haveLastError_ && e > lastError_ + 0.01f) {
        diagSign_ = -diagSign_;
        diagStride_ = std::max(diagStride_ * 0.5f, 0.05f);
      }
      lastError_ = e;
      haveLastError_ = true;
      const float degrees = std::clamp(e * 0.25f * diagStride_, 0.2f, cap);
      const float pixels = degrees / degPerPixelY;
      next = ctx.pointerPosition + engine::Vec2(pixels, diagSign_ * pixels);
    } else {
      next = ctx.pointerPosition + PlanPixels(*puzzle, cap, degPerPixelX, degPerPixelY);
    }
    const float mx = screen.width * kScreenMargin, my = screen.height * kScreenMargin;
    if (next.x < mx || next.x > screen.width - mx || next.y < my || next.y > screen.height - my) {
      recentre_ = 2;
      ctx.SetPointer(ctx.pointerPosition, true);
      return engine::StepResult::Running();
    }
    ctx.SetPointer(next, true);
    return engine::StepResult::Running();
  }

 private:
  engine::Vec2 PlanPixels(Shardgram& puzzle, float cap, float degPerPixelX, float degPerPixelY) {
    float rx = 0, ry = 0;  // wanted turn this frame about world X and Y, degrees
    Plan(puzzle, rx, ry);
    rx = std::clamp(rx, -cap, cap);
    ry = std::clamp(ry, -cap, cap);
    lastRx_ = rx;
    lastZ_ = puzzle.GetTransform().EulerAngles().z;
    // DeltaX = (prev - x) * coef turns about Y; about X the turn is (y - prev) * coef.
    return {-ry / degPerPixelX, rx / degPerPixelY};
  }

  // Degrees away from the nearest solving orientation: level in X and Y, Z on a solving angle.
  static float DistanceToSolution(Shardgram& puzzle) {
    const engine::Vec3 raw = puzzle.GetTransform().EulerAngles();
    float zError = 0;
    const auto& d = *puzzle.PuzzleDifficulty;
    if (d.solutionCount > 0) {
      const float period = 360.f / static_cast<float>(d.solutionCount);
      zError = Wrap180(std::round(raw.z / period) * period - raw.z);
    }
    return std::fabs(Wrap180(raw.x)) + std::fabs(Wrap180(raw.y)) + std::fabs(zError);
  }

  void Plan(Shardgram& puzzle, float& rx, float& ry) {
    const engine::Vec3 raw = puzzle.GetTransform().EulerAngles();
    const float x = Wrap180(raw.x), y = Wrap180(raw.y), z = raw.z;
    // Learn which way a turn about world X moves Z when edge-on (it depends on the side).
    if (std::fabs(lastRx_) > 0.5f && std::fabs(std::fabs(y) - 90.f) < 2.f) {
      const float dz = Wrap180(z - lastZ_);
      if (std::fabs(dz) > 0.1f) zSign_ = (dz * lastRx_ > 0.f) ? 1.f : -1.f;
    }
    const auto& d = *puzzle.PuzzleDifficulty;
    const CommonTypes::FloatTriple prec =
        d.solutionPrecision ? *d.solutionPrecision : CommonTypes::FloatTriple(5, 5, 10);
    const bool messLeft = !puzzle.bMessSolutionAvailable || puzzle.MessDeltaAngle >= prec.z * 0.4f;
    float zError = 0;
    if (d.solutionCount > 0) {
      const float period = 360.f / static_cast<float>(d.solutionCount);
      const float target = std::round((z - prec.z * 0.3f) / period) * period + prec.z * 0.3f;
      zError = Wrap180(target - z);
    }
    const bool zReady = std::fabs(zError) < std::min(prec.z * 0.25f, 2.f);

    if (std::fabs(x) > kLevelTolerance) {
      // X can only be turned cleanly while Y is 0 (or 180 mirrored, avoided here).
      if (std::fabs(y) > kLevelTolerance) {
        ry = -y;
      } else {
        rx = -x;
      }
      return;
    }
    if (messLeft || !zReady) {
      const float toEdge = (y >= 0 ? 90.f : -90.f) - y;
      if (std::fabs(toEdge) > kLevelTolerance) {
        ry = toEdge;
        return;
      }
      rx = messLeft ? kSpinPerFrame : zError * zSign_;
      return;
    }
    if (std::fabs(y) > std::min(prec.y * 0.3f, kLevelTolerance)) ry = -y;
  }

  float timeout_;
  double start_ = 0;
  int recentre_ = 0;
  float lastRx_ = 0;
  float lastZ_ = 0;
  float zSign_ = 1.f;
  float lastError_ = 0;
  bool haveLastError_ = false;
  float diagSign_ = 1.f;
  float diagStride_ = 1.f;
};

}  // namespace

void SolvePuzzleStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    const double timeout = args.Number("timeout", 90.0);
    if (timeout <= 0) args.Error("\"timeout\" must be a number of seconds > 0");
    return std::make_unique<SolveStepImpl>(static_cast<float>(timeout));
  });
}

}  // namespace Vantora
