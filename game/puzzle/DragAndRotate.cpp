/*
 * Turns pointer drags, held keys and the left stick into one pair of per-frame deltas, DeltaX and
 * DeltaY, and rotates the object by them. The pointer handlers and TurnBy only write the deltas.
 * OnUpdate then reads keys and stick, applies the axis lock, rotates, and clamps to the limits
 * last. MouseUp tells it whether the deltas are still being driven or should run down as inertia.
 */
#include "game/puzzle/DragAndRotate.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "game/puzzle/DragRules.h"
#include "game/puzzle/PuzzleSettings.h"

namespace Vantora {

void DragAndRotate::SetVars() {
  MaxSpeed = PuzzleSettings::GetDragMaxSpeed();
  DeltaCoef = PuzzleSettings::GetDragDeltaCoef();
}

void DragAndRotate::SlowDown() { DragRules::SlowDown(DumpCoef, DeltaX, DeltaY); }

void DragAndRotate::ClampAxisLimits() {
  engine::Transform& t = GetTransform();
  // Writes the rotation only when a limit holds the puzzle back; otherwise it is not passed
  // through Euler angles and back.
  if (auto e = DragRules::ClampAxisLimits(t.EulerAngles(), AxisLimits)) t.SetRotation(engine::EulerToQuat(*e));
}

void DragAndRotate::PressAt(const engine::Vec2& world) {
  // A press stops any inertia.
  DeltaX = 0;
  DeltaY = 0;
  PrevX = world.x;
  PrevY = world.y;
  MouseUp = false;
  pressUnseen_ = false;
}

// Enabled in the middle of a press (the tutorial does it as the appearance ends), the press itself was missed:
// the first hold only marks where the pointer is, instead of turning by the distance from an old press.
void DragAndRotate::OnEnable() { pressUnseen_ = true; }

void DragAndRotate::HoldAt(const engine::Vec2& world) {
  if (pressUnseen_) {
    PressAt(world);
    return;
  }
  // With the default DeltaCoef of 15, a move from 1.0 to 0.9 gives 0.1 * 15 = 1.5 degrees, and one
  // from 1 to -1 gives 30, capped to 20. A resting pointer gives 0, so letting go after a rest
  // leaves no inertia.
  DeltaX = DragRules::Delta(PrevX, world.x, DeltaCoef, MaxSpeed);
  DeltaY = DragRules::Delta(PrevY, world.y, DeltaCoef, MaxSpeed);
  PrevX = world.x;
  PrevY = world.y;
  MouseUp = false;
  if (FirstDrag) {
    FirstDrag = false;
    OnFirstDragEvent.Raise();
  }
}

void DragAndRotate::OnPointerPressed(engine::PointerEventData& event) { PressAt(GetMouseWorld(event.position)); }
void DragAndRotate::OnPointerHeld(engine::PointerEventData& event) { HoldAt(GetMouseWorld(event.position)); }
void DragAndRotate::OnPointerReleased(engine::PointerEventData&) { Release(); }

// Linear ramp: 0 frames give 1 degree, 15 give 2, and 30 or more give 3.
float DragAndRotate::KeyTurnSpeed(int framesHeld) {
  const float t = std::clamp(static_cast<float>(framesHeld) / static_cast<float>(kKeyRampFrames), 0.f, 1.f);
  return kKeyTurnMin + (kKeyTurnMax - kKeyTurnMin) * t;
}

void DragAndRotate::TurnBy(const engine::Vec2& direction, float speed) {
  if (direction == engine::Vec2{0, 0} || speed <= 0) {
    // ReadKeysAndStick calls this with a zero direction on idle frames too. Clearing the deltas
    // only when keys or stick were turning keeps the inertia of a released drag.
    if (turning_) {
      DeltaX = 0;
      DeltaY = 0;
      MouseUp = true;
    }
    turning_ = false;
    return;
  }
  turning_ = true;
  // A drag to the left turns by a positive DeltaX, a drag upwards by a negative DeltaY.
  DeltaX = std::clamp(-direction.x * speed, -MaxSpeed, MaxSpeed);
  DeltaY = std::clamp(-direction.y * speed, -MaxSpeed, MaxSpeed);
  MouseUp = false;
  if (FirstDrag) {
    FirstDrag = false;
    OnFirstDragEvent.Raise();
  }
}

// Keys go before the stick. The pointer check is passed over while turning_ is set, so that
// letting go of the keys still reaches TurnBy and ends the turn.
void DragAndRotate::ReadKeysAndStick() {
  engine::World* world = GetWorld();
  if (!world) return;
  // A finger or the mouse on the puzzle has the turn to itself.
  if (const auto* pointer = world->GetSystem<engine::PointerInput>(); pointer && pointer->IsPressed() && !turning_)
    return;
  engine::Vec2 keys{0, 0};
  if (engine::KeyInput* k = engine::KeyInput::Of(*world)) {
    using engine::Key;
    // Claims both keys of a pair even if one is held. Opposite keys add up to 0, which counts as
    // no key.
    auto held = [&](Key a, Key b) {
      const bool on = k->IsHeld(a) || k->IsHeld(b);
      if (on) {
        k->Claim(a);
        k->Claim(b);
      }
      return on ? 1.f : 0.f;
    };
    keys.x = held(Key::Right, Key::D) - held(Key::Left, Key::A);
    keys.y = held(Key::Up, Key::W) - held(Key::Down, Key::S);
  }
  keyFrames_ = keys == engine::Vec2{0, 0} ? 0 : keyFrames_ + 1;
  // The first held frame has keyFrames_ at 1, so one is taken off to start the ramp at 0.
  if (keys != engine::Vec2{0, 0}) return TurnBy(keys, KeyTurnSpeed(keyFrames_ - 1));
  const engine::GamepadInput* pad = engine::GamepadInput::Of(*world);
  const engine::Vec2 stick = pad ? pad->LeftStick() : engine::Vec2{0, 0};
  TurnBy(stick, kStickTurnMax);
}

void DragAndRotate::OnUpdate() {
  ReadKeysAndStick();
  DragRules::HandleRotationLock(AxisLock, DeltaX, DeltaY);
  GetTransform().RotateWorld({-DeltaY, DeltaX, 0.f});
  // Comes after the rotation, so the first frame after a release still turns by the full delta.
  if (MouseUp) SlowDown();
  ClampAxisLimits();
}

engine::Vec2 DragAndRotate::GetMouseWorld(const engine::Vec2& pixel) {
  engine::World* world = GetWorld();
  engine::Camera* camera = world ? engine::Camera::Main(*world) : nullptr;
  // Without a camera the drag still works, but on pixel distances: at the default settings 2
  // pixels already reach the cap. The error is logged once per component.
  if (!camera) {
    if (!warnedNoCamera_) engine::Log::Error("DragAndRotate: no main camera; the pointer is read in pixels", Name());
    warnedNoCamera_ = true;
    return pixel;
  }
  const engine::Vec3 p = camera->ScreenToWorldPoint({pixel.x, pixel.y, kPointerDepth});
  return {p.x, p.y};
}

}  // namespace Vantora
