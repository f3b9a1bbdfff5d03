#pragma once
// A view into the world. Like every object, a camera looks along its transform's forward (+Z), with +Y up and
// +X to the right on screen. Screen points are pixels of the camera's target with the origin at the bottom-left.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/render/ScreenInfo.h"

namespace engine {

class RenderTexture;
class World;

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height in world units
  float fieldOfView = 60.f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
  float depth = 0.f;                   // cameras draw in increasing depth
  Vec4 viewport{0, 0, 1, 1};           // x, y, width, height as fractions of the target
  REFLECT(Camera, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, clearFlags, backgroundColor,
          cullingMask, depth, viewport)

  // The first enabled camera (on an active object) tagged "MainCamera", or null.
  static Camera* Main(World& world);

  // Where the camera draws; null means the screen.
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { targetTexture_ = std::move(target); }

  // Size in pixels of the whole target (the screen or the target texture).
  Vec2 TargetSize() const;
  // The viewport in pixels of the target: x, y, width, height.
  Vec4 PixelRect() const;
  float Aspect() const;

  Mat4 ViewMatrix() const;        // world -> eye, eye space right-handed (looks down -Z) as GL expects
  Mat4 ProjectionMatrix() const;  // eye -> clip, for the camera's own target
  Mat4 ProjectionMatrix(float aspect) const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Ray from the camera through a pixel; for orthographic cameras the rays are parallel.
  Ray ScreenPointToRay(const Vec2& pixel) const;
  // (x, y) in pixels, z = distance in world units in front of the camera along its forward axis.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // Returns (x, y) in pixels and z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  // Draws this camera once, now, into `target` (or its own target when null; the screen when it has none).
  void Render(const std::shared_ptr<RenderTexture>& target = nullptr);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<RenderTexture> targetTexture_;
  bool registered_ = false;
};

}  // namespace engine
