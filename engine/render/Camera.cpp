/*
 * Turns a camera's settings and transform into matrices, converts points between pixels and world
 * space, and hands drawing to the world's RenderSystem. TargetSize feeds PixelRect, which in turn
 * feeds Aspect and both point conversions, so a change of target or viewport reaches them all.
 * Enabling and disabling the component registers and unregisters it with the RenderSystem, if the
 * world has one.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Camera* Camera::Main(World& world) {
  // From the world's list of enabled cameras (a handful), not a walk over every object's tag.
  Camera* main = nullptr;
  for (Component* c : world.EnabledOf<Camera>()) {
    if (c->GetGameObject().Tag() != "MainCamera") continue;
    // Among several tagged cameras the earliest in the scene wins, whatever order the list is in.
    if (!main || World::PrecedesInScene(*c, *main)) main = static_cast<Camera*>(c);
  }
  return main;
}

Vec2 Camera::TargetSize() const {
  if (targetTexture_)
    return {static_cast<float>(targetTexture_->Width()), static_cast<float>(targetTexture_->Height())};
  const World* w = GetWorld();
  const ScreenInfo s = w ? Display::ScreenOf(*w) : ScreenInfo{};
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Vec4 Camera::PixelRect() const {
  const Vec2 size = TargetSize();
  // At least one pixel each way, because Aspect and ScreenToWorldPoint divide by these sizes.
  return {viewport.x * size.x, viewport.y * size.y, std::max(1.f, viewport.z * size.x),
          std::max(1.f, viewport.w * size.y)};
}

float Camera::Aspect() const {
  const Vec4 r = PixelRect();
  return r.z / r.w;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Mat4 camToWorld = glm::translate(Mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Our forward is +Z, GL's eye looks down -Z.
  return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float n = nearClipPlane, f = farClipPlane;
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(fieldOfView * kDeg2Rad, aspect, n, f);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Vec4 r = PixelRect();
  // Pixels to the range -1..1 across the viewport: with r.x = 0 and r.z = 800, pixel 600 gives
  // 0.5.
  const float nx = (screen.x - r.x) / r.z * 2.f - 1.f;
  const float ny = (screen.y - r.y) / r.w * 2.f - 1.f;
  const Transform& t = GetTransform();
  const Quat q = t.Rotation();
  const Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0), forward = q * Vec3(0, 0, 1);
  const float aspect = r.z / r.w;
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
    halfW = halfH * aspect;
    // Parallel view: the sideways offset does not depend on the distance.
    return t.Position() + right * (nx * halfW) + up * (ny * halfH) + forward * screen.z;
  }
  halfH = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  halfW = halfH * aspect;
  // The offset grows with distance. The unscaled vector has a forward part of exactly 1, so
  // screen.z measures depth along the forward axis, not length along the ray.
  return t.Position() + (right * (nx * halfW) + up * (ny * halfH) + forward) * screen.z;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 r = PixelRect();
  const Vec4 clip = ProjectionMatrix(r.z / r.w) * ViewMatrix() * Vec4(world, 1.f);
  const Transform& t = GetTransform();
  const float distance = glm::dot(world - t.Position(), t.Rotation() * Vec3(0, 0, 1));
  // In perspective, w is zero for points in the plane through the camera itself. They have no
  // projection, so the viewport's centre stands in.
  if (std::abs(clip.w) < 1e-12f) return {r.x + r.z * 0.5f, r.y + r.w * 0.5f, distance};
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {r.x + (nx + 1.f) * 0.5f * r.z, r.y + (ny + 1.f) * 0.5f * r.w, distance};
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({pixel.x, pixel.y, nearClipPlane});
  if (orthographic) {
    ray.direction = GetTransform().Rotation() * Vec3(0, 0, 1);
  } else {
    // The origin lies on the near plane, so the line from the camera to it is the ray's direction.
    // This needs nearClipPlane above 0, as a zero vector cannot be normalised.
    ray.direction = glm::normalize(ray.origin - GetTransform().Position());
  }
  return ray;
}

void Camera::OnEnable() {
  if (World* w = GetWorld())
    if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->RegisterCamera(*this);
}

void Camera::OnDisable() {
  if (World* w = GetWorld())
    if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->UnregisterCamera(*this);
}

void Camera::Render(const std::shared_ptr<RenderTexture>& target) {
  World* w = GetWorld();
  RenderSystem* rs = w ? w->GetSystem<RenderSystem>() : nullptr;
  if (!rs) {
    Log::Error("Camera \"" + Name() + "\" cannot render: the world has no renderer");
    return;
  }
  // The target is swapped in for the draw so that TargetSize and the aspect follow it; this copy
  // keeps the camera's own target alive until it is put back.
  std::shared_ptr<RenderTexture> saved = targetTexture_;
  if (target) targetTexture_ = target;
  RenderTexture* into = targetTexture_ ? targetTexture_.get() : nullptr;
  rs->RenderCamera(*w, *this, into);
  if (into) into->Resolve();
  targetTexture_ = std::move(saved);
}

}  // namespace engine
