#pragma once
// Turns the puzzle root under a drag: a horizontal drag about the world's vertical axis, a vertical drag about
// the horizontal one, with inertia after release. Turns are degrees per frame. Pointer events reach only an
// enabled component: while it is disabled a press is not seen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/MathTypes.h"
#include "game/puzzle/EDragAxisLock.h"

namespace Vantora {

class DragAndRotate : public engine::Component,
                      public engine::IPointerPressHandler,
                      public engine::IPointerHoldHandler,
                      public engine::IPointerReleaseHandler {
 public:
  // Depth in front of the camera at which the pointer is turned into a world point.
  static constexpr float kPointerDepth = 10.f;
  // Arrow keys (and WASD): degrees per frame, from a fine first step up to full speed after kKeyRampFrames held.
  static constexpr float kKeyTurnMin = 1.f;
  static constexpr float kKeyTurnMax = 3.f;
  static constexpr int kKeyRampFrames = 30;
  // A controller's left stick at full tilt, degrees per frame.
  static constexpr float kStickTurnMax = 4.f;

  float DeltaCoef = 15.f;
  float MaxSpeed = 20.f;
  float DumpCoef = 0.95f;
  EDragAxisLock AxisLock = EDragAxisLock::NONE;
  engine::Vec3 AxisLimits{0, 0, 0};
  float PrevX = 0;
  float PrevY = 0;
  float DeltaX = 0;
  float DeltaY = 0;
  bool MouseUp = true;
  bool FirstDrag = true;
  engine::Event<> OnFirstDragEvent;
  REFLECT(DragAndRotate, DeltaCoef, MaxSpeed, DumpCoef, AxisLock, AxisLimits, PrevX, PrevY, DeltaX, DeltaY, MouseUp,
          FirstDrag)

  void LockAxis(EDragAxisLock LockIt) { AxisLock = LockIt; }
  void SetAxisLimits(const engine::Vec3& limits) { AxisLimits = limits; }
  // Drag speed from the settings.
  void SetVars();
  void SlowDown();
  void ClampAxisLimits();

  // Pointer pressed / held / released, in world coordinates (what the handlers pass on).
  void PressAt(const engine::Vec2& world);
  void HoldAt(const engine::Vec2& world);
  void Release() { MouseUp = true; }
  // Turning from held keys or the stick, as a drag would: `direction` is where a drag would go (x right, y up,
  // each -1..1), `speed` degrees per frame. Zero ends it, without inertia (a finger lifted after resting).
  void TurnBy(const engine::Vec2& direction, float speed);
  // The key speed after `framesHeld` frames.
  static float KeyTurnSpeed(int framesHeld);

  void OnPointerPressed(engine::PointerEventData& event) override;
  void OnPointerHeld(engine::PointerEventData& event) override;
  void OnPointerReleased(engine::PointerEventData& event) override;
  void OnUpdate() override;
  void OnEnable() override;

 private:
  engine::Vec2 GetMouseWorld(const engine::Vec2& pixel);
  void ReadKeysAndStick();
  bool turning_ = false;  // keys or the stick drive the deltas
  int keyFrames_ = 0;
  bool warnedNoCamera_ = false;
  // Set while enabled without having seen the press: the pointer's last place is unknown until the next hold.
  bool pressUnseen_ = true;
};

}  // namespace Vantora
