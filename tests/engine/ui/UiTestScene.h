/*
 * Builds a small UI world for tests and drives it by hand. SetUp adds the screen, the pointer and
 * the canvas; a test then adds elements, pushes pointer events in screen pixels and steps frames
 * of 1/60 s. Drag and Tap step after each event, so press, moves and release fall on separate
 * frames. The raw pointers refer to objects made by the world and are valid only while it lives.
 */
#pragma once
// A world with a screen, pointer input and one overlay canvas, and helpers that add elements to it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {

class UiTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &world.AddSystem<Display>();
    // Half the canvas size of 1080x1920 units, so 100 units measure 50 px on screen.
    display->screen = ScreenInfo{540, 960, 1.f};
    input = &world.AddSystem<PointerInput>();
    GameObject* c = world.CreateObject("Canvas");
    c->AddComponent<RectTransform>();
    canvas = c->AddComponent<Canvas>();
  }

  // An element under `parent` (the canvas when null) with the given rect fields.
  RectTransform& Element(const std::string& name, RectTransform* parent = nullptr, Vec2 anchorMin = {0.5f, 0.5f},
                         Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}, Vec2 pos = {0, 0},
                         Vec2 size = {100, 100}) {
    GameObject* o = world.CreateObject(name);
    o->GetTransform().SetParent(parent ? &parent->GetTransform() : &canvas->GetTransform(), false);
    auto* r = o->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
    return *r;
  }
  UIImage& ImageOn(RectTransform& r, const Color& c = Color::White()) {
    auto* img = r.GetGameObject().AddComponent<UIImage>();
    img->SetColor(c);
    return *img;
  }
  void Layout() { UISystem::Of(world).Refresh(world); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.f / 60);
  }
  // A press at `from`, moved to `to` in `steps` frames, released there.
  void Drag(Vec2 from, Vec2 to, int steps) {
    input->PushDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      // Each point is computed from the start, so errors don't add up: with 4 steps the moves go
      // to 1/4, 1/2, 3/4 and the end. Zero steps give no move at all.
      input->PushMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Step();
    }
    input->PushUp(to);
    Step();
  }
  void Tap(Vec2 at) {
    input->PushDown(at);
    Step();
    input->PushUp(at);
    Step();
  }

  World world;
  Display* display = nullptr;
  PointerInput* input = nullptr;
  Canvas* canvas = nullptr;
};

// Rects are x, y, width and height in that order.
inline void ExpectRect(const Vec4& got, const Vec4& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
  EXPECT_NEAR(got.w, want.w, tol);
}

}  // namespace engine::testing
