#pragma once
// Keeps the puzzle whole on every screen shape: the main camera's orthographic size grows on screens narrower
// than the reference (a 20:9 phone) so the reference width always shows, and while the result panel is up the
// view slides so the panel does not cover the picture: in portrait the picture rises above the panel, in
// landscape (the panel stands at the right) it moves to the left part beside it.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace Vantora {

class CameraScreenFit : public engine::Component {
 public:
  // The orthographic size at the reference shape; 0: the camera's own when this component starts.
  float BaseOrthographicSize = 0.f;
  // Width / height of the reference screen (1080x1920).
  float ReferenceAspect = 1080.f / 1920.f;
  // Share of the visible width the view slides by for the result in landscape.
  float ResultShift = 0.24f;
  // Share of the visible height the picture rises by for the result in portrait.
  float ResultLift = 0.08f;
  // Rate of the slide (per second, exponential).
  float ShiftRate = 6.f;
  REFLECT(CameraScreenFit, BaseOrthographicSize, ReferenceAspect, ResultShift, ResultLift, ShiftRate)

  // The orthographic size for a screen of `aspect` (width / height).
  static float OrthographicSizeFor(float baseSize, float referenceAspect, float aspect);
  // The view's offset (world units) while the result shows: sideways in landscape, downwards (the picture
  // rises) in portrait.
  static engine::Vec2 ResultOffsetFor(float orthographicSize, float aspect, float shift, float lift);

  void OnStart() override;
  void OnLateUpdate() override;

  engine::Vec2 Offset() const { return offset_; }

 private:
  // The camera's backdrop was built for the framing at the start: it grows with the view so it always fills it.
  void FitBackdrop(float size, float aspect);

  engine::Vec3 basePosition_{0.f};
  float baseAspect_ = 0.f;
  engine::Vec2 offset_{0.f};
};

}  // namespace Vantora
