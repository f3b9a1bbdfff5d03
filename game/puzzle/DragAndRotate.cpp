#include "game/puzzle/DragAndRotate.h"

#include "engine/core/World.h"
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

void DragAndRotate::OnUpdate() {
  DragRules::HandleRotationLock(AxisLock, DeltaX, DeltaY);
  GetTransform().RotateWorld({-DeltaY, DeltaX, 0.f});
  if (MouseUp) SlowDown();
  ClampAxisLimits();
}

engine::Vec2 DragAndRotate::GetMouseWorld(const engine::Vec2& pixel) {
  engine::World* world = GetWorld();
  engine::Camera* camera = world ? engine::Camera::Main(*world) : nullptr;
  if (!camera) {
    if (!warnedNoCamera_) engine::Log::Error("DragAndRotate: no main camera; the pointer is read in pixels", Name());
    warnedNoCamera_ = true;
    return pixel;
  }
  const engine::Vec3 p = camera->ScreenToWorldPoint({pixel.x, pixel.y, kPointerDepth});
  return {p.x, p.y};
}

}  // namespace Vantora
