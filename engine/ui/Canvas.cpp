/*
 * Turns a screen size into a scale, a root rect in reference units and a world placement, and
 * converts between pixels and canvas world space. UpdateLayout has to run first: it stores the
 * screen, the scale and, with a camera, the view-projection matrix. SafeAreaRect, WorldToScreen,
 * ViewProjection and ScreenRay read those stored values, so they answer for the last layout, not
 * for a camera that has moved since.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
constexpr float kOverlayDepth = 10000.f;  // canvas units in front of and behind the overlay plane

// World placement, touching the transform only when it differs (a moved transform re-batches the canvas).
void Place(Transform& t, const Vec3& position, const Quat& rotation, float scale) {
  if (glm::length(t.Position() - position) > 1e-4f) t.SetPosition(position);
  // A quaternion and its negative are the same rotation, so the absolute dot product is what
  // reaches 1 when nothing changed.
  if (std::abs(glm::dot(t.Rotation(), rotation)) < 1.f - 1e-6f) t.SetRotation(rotation);
  const Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3(1);
  // Divides out the parent's scale so the world scale comes to `scale`: 0.5 under a parent scaled
  // by 2 gives 0.25. The floor avoids dividing by zero under a flattened parent.
  const Vec3 local = Vec3(scale) / glm::max(parentScale, Vec3(1e-6f));
  if (glm::length(t.LocalScale() - local) > 1e-6f * scale) t.SetLocalScale(local);
}
}  // namespace

float Canvas::ScaleFor(const Vec2& screen, const Vec2& reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
  const float m = std::clamp(match, 0.f, 1.f);
  const float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * m);
}

// Sides are compared by length, not by axis: for a 1080x1920 reference, 1080x2400 and 2400x1080
// both give min(1, 1.25) = 1.
float Canvas::FitShortSideScale(const Vec2& screen, const Vec2& reference) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
  const float screenShort = std::min(screen.x, screen.y), screenLong = std::max(screen.x, screen.y);
  const float refShort = std::min(reference.x, reference.y), refLong = std::max(reference.x, reference.y);
  return std::min(screenShort / refShort, screenLong / refLong);
}

RectTransform* Canvas::Root() const { return GetGameObject().GetComponent<RectTransform>(); }

Camera* Canvas::ActiveCamera() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  if (Camera* c = worldCamera.Get()) return c;
  World* w = GetWorld();
  return w ? Camera::Main(*w) : nullptr;
}

// The root's pivot is the screen centre, so half the screen is taken off before scaling: at
// 2160x3840 and scale 2, a safe area starting at y = 200 gives (200 - 1920) / 2 = -860.
Vec4 Canvas::SafeAreaRect() const {
  const Vec4 safe = screen_.SafeArea();
  const float s = scale_ > 0 ? scale_ : 1.f;
  const float w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
  return {(safe.x - w * 0.5f) / s, (safe.y - h * 0.5f) / s, safe.z / s, safe.w / s};
}

void Canvas::UpdateLayout() {
  World* w = GetWorld();
  UpdateLayout(w ? Display::ScreenOf(*w) : ScreenInfo{});
}

void Canvas::UpdateLayout(const ScreenInfo& screen) {
  RectTransform* root = Root();
  if (!root) root = GetGameObject().AddComponent<RectTransform>();
  // Compared before screen_ is overwritten below; the event at the end depends on it.
  const bool changed =
      screen.width != screen_.width || screen.height != screen_.height || screen.SafeArea() != screen_.SafeArea();
  screen_ = screen;
  const Vec2 px(static_cast<float>(screen.width), static_cast<float>(screen.height));
  scale_ =
      fitShortSide ? FitShortSideScale(px, referenceResolution) : ScaleFor(px, referenceResolution, matchWidthOrHeight);
  const Vec2 size = px / scale_;
  root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  root->SetPivot({0.5f, 0.5f});
  root->SetSizeDelta(size);
  root->SetAnchoredPosition({0, 0});

  Transform& t = GetTransform();
  if (Camera* cam = ActiveCamera()) {
    const Transform& ct = cam->GetTransform();
    // Half the height the camera sees at the canvas plane, in world units: a 60 degree view at
    // distance 100 gives about 57.7, or 0.06 per pixel on a screen 1920 high.
    const float halfHeight =
        cam->orthographic ? cam->orthographicSize : planeDistance * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    const float worldPerPixel = 2.f * halfHeight / std::max(1.f, px.y);
    Place(t, ct.Position() + ct.Forward() * planeDistance, ct.Rotation(), worldPerPixel * scale_);
    cameraViewProj_ = cam->ProjectionMatrix(px.x / std::max(1.f, px.y)) * cam->ViewMatrix();
  } else {
    // Overlay: canvas world space is the screen's pixels, looking along +Z like every camera.
    Place(t, {px.x * 0.5f, px.y * 0.5f, 0.f}, QuatIdentity(), scale_);
  }
  LayoutPass::Run(*root, size);
  // Raised last, so listeners find the new screen, scale and layout in place.
  if (changed) onScreenChanged.Raise();
}

Vec2 Canvas::WorldToScreen(const Vec3& world) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
    const Vec4 clip = cameraViewProj_ * Vec4(world, 1.f);
    // A point level with the camera has no projection; it maps to the bottom-left corner instead
    // of dividing by almost zero.
    if (std::abs(clip.w) < 1e-6f) return {0, 0};
    const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen_.width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screen_.height)};
  }
  return {world.x, world.y};
}

Mat4 Canvas::ViewProjection() const {
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera) return cameraViewProj_;
  const float w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
  // Smaller z is nearer, as for a camera looking along +Z.
  return glm::ortho(0.f, w, 0.f, h, -kOverlayDepth, kOverlayDepth) * glm::scale(Mat4(1.f), Vec3(1, 1, -1));
}

void Canvas::ScreenRay(const Vec2& pixel, Vec3& origin, Vec3& direction) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
    const Mat4 inv = glm::inverse(cameraViewProj_);
    const Vec2 ndc(pixel.x / std::max(1.f, static_cast<float>(screen_.width)) * 2.f - 1.f,
                   pixel.y / std::max(1.f, static_cast<float>(screen_.height)) * 2.f - 1.f);
    // Unprojects the pixel at two clip depths; dividing each by w undoes the perspective, and the
    // ray runs from the first towards the second.
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f), b = inv * Vec4(ndc, 1.f, 1.f);
    a /= a.w;
    b /= b.w;
    origin = Vec3(a);
    direction = glm::normalize(Vec3(b) - Vec3(a));
    return;
  }
  origin = {pixel.x, pixel.y, -kOverlayDepth};
  direction = {0, 0, 1};
}

void Canvas::OnEnable() {
  if (World* w = GetWorld()) UISystem::Of(*w).AddCanvas(*this);
  if (RectTransform* r = Root()) r->MarkLayoutDirty();
}

void Canvas::OnDisable() {
  if (World* w = GetWorld())
    if (UISystem* s = w->GetSystem<UISystem>()) s->RemoveCanvas(*this);
}

}  // namespace engine
