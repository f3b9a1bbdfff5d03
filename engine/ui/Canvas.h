#pragma once
// The root of an interface: lays out and draws its subtree over the 3D scene (overlay) or in front of a
// camera (camera mode, drawn through that camera's projection, so elements with depth and rotation show in
// perspective). Its rect is the screen in reference units: the screen scaled from the reference resolution by
//   scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so a layout looks the same at every resolution. With fitShortSide the scale instead fits the reference to
// the narrower side: scale = min(screenShort / refShort, screenLong / refLong), so the whole reference layout
// is always on screen (a tall phone gets more height, a landscape window more width) in either orientation.
// It lays out again when the screen or the safe area changes.
// Canvases draw in increasing sortOrder; pointer hits are tried from the highest.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenInfo.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  Ref<Camera> worldCamera;      // camera mode; the main camera when unset
  float planeDistance = 100.f;  // camera mode: distance of the canvas plane in front of the camera
  bool fitShortSide = false;
  REFLECT(Canvas, renderMode, sortOrder, referenceResolution, matchWidthOrHeight, worldCamera, planeDistance,
          fitShortSide)

  static float ScaleFor(const Vec2& screen, const Vec2& reference, float match);
  static float FitShortSideScale(const Vec2& screen, const Vec2& reference);
  float ScaleFactor() const { return scale_; }
  // The screen the last layout used.
  const ScreenInfo& Screen() const { return screen_; }
  // The safe area in the canvas root's own space (origin at the root's pivot): x, y, width, height.
  Vec4 SafeAreaRect() const;

  // Lays out what changed for `screen` (the world's Display when not given) and places the root.
  void UpdateLayout();
  void UpdateLayout(const ScreenInfo& screen);
  // World point to screen pixels (bottom-left origin).
  Vec2 WorldToScreen(const Vec3& world) const;
  // Canvas world space to clip space for drawing.
  Mat4 ViewProjection() const;
  // A ray into the canvas's world from a screen pixel.
  void ScreenRay(const Vec2& pixel, Vec3& origin, Vec3& direction) const;

  // Raised after a layout that followed a change of the screen size or safe area.
  Event<> onScreenChanged;

  // This frame's geometry (built by the interface system).
  UiDrawList& DrawList() { return drawList_; }
  const UiDrawList& DrawList() const { return drawList_; }
  RectTransform* Root() const;
  Camera* ActiveCamera() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  UiDrawList drawList_;
  ScreenInfo screen_{0, 0, 1.f};
  float scale_ = 1.f;
  Mat4 cameraViewProj_{1.f};
};

}  // namespace engine
