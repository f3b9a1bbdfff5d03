// Anchors, pivots and the canvas's scale: where an element lands on the screen.
#include "tests/engine/ui/UiTestScene.h"

namespace engine::testing {
namespace {

class RectLayoutTest : public UiTestScene {};

TEST_F(RectLayoutTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.5f},           {{1080, 1920}, 0.5f, 1.f},
      {{1080, 1920}, 0.f, 1.f},           {{1080, 960}, 0.f, 1.f},
      {{1080, 960}, 1.f, 0.5f},           {{1080, 960}, 0.5f, 0.70710678f},
      {{2160, 1920}, 0.25f, 1.68179283f}, {{0, 960}, 0.5f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f);
  }
}

// The short side of the reference fits the short side of the screen, its long side the long one, whichever is
// tighter: the reference layout is whole on screen in every shape and orientation.
TEST_F(RectLayoutTest, FitShortSideKeepsTheWholeReferenceOnScreen) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 units;  // the canvas in reference units
  };
  const Case cases[] = {
      {{1080, 1920}, 1.f, {1080, 1920}},          // the reference
      {{540, 960}, 0.5f, {1080, 1920}},           // 16:9, half size
      {{450, 1000}, 450.f / 1080, {1080, 2400}},  // 20:9: taller, never narrower
      {{400, 1000}, 400.f / 1080, {1080, 2700}},
      {{1000, 600}, 1000.f / 1920, {1920, 1152}},  // landscape: the long sides meet
      {{1920, 1080}, 1.f, {1920, 1080}},
      {{1000, 1000}, 1000.f / 1920, {1920, 1920}},  // square: the long side decides
      {{0, 600}, 1.f, {0, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    const float scale = Canvas::FitShortSideScale(c.screen, {1080, 1920});
    EXPECT_NEAR(scale, c.scale, 1e-5f);
    EXPECT_NEAR(c.screen.x / scale, c.units.x, 0.05f);
    EXPECT_NEAR(c.screen.y / scale, c.units.y, 0.05f);
    if (c.screen.x > 0) {
      EXPECT_GE(std::min(c.screen.x, c.screen.y) / scale + 0.05f, 1080.f) << "the short side";
    }
  }
}

// Screen rects (pixels at 540x960, scale 0.5) of a child of a 400x600 parent centred on the screen, with and
// without the parent moved by (100, -50) reference units.
TEST_F(RectLayoutTest, AnchorAndPivotTable) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec4 rect;    // in the child's own space, reference units
    Vec4 screen;  // pixels, parent at the centre
  };
  // Parent: 400x600 units = 200x300 px, centred: x 170..370, y 330..630.
  const Case cases[] = {
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -300, 400, 600}, {170, 330, 200, 300}},
      {"stretch inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {10, 0},
       {-40, -100},
       {-180, -250, 360, 500},
       {185, 355, 180, 250}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 60}, {-100, -60, 100, 60}, {315, 590, 50, 30}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {80, 50}, {0, 0, 80, 50}, {180, 350, 40, 25}},
      {"centre, pivot low",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0},
       {0, 0},
       {200, 100},
       {-50, 0, 200, 100},
       {245, 480, 100, 50}},
      {"top stripe", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {-200, -120, 400, 120}, {170, 570, 200, 60}},
  };
  for (bool offset : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << (offset ? " (parent moved)" : ""));
      RectTransform& parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      offset ? Vec2{100, -50} : Vec2{0, 0}, {400, 600});
      RectTransform& child = Element("Child", &parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
      Layout();
      ExpectRect(child.Rect(), c.rect);
      const Vec2 shift = offset ? Vec2{50, -25} : Vec2{0, 0};
      ExpectRect(child.ScreenRect(), c.screen + Vec4(shift, 0, 0), 1e-2f);
      world.DestroyImmediate(&parent.GetGameObject());
    }
  }
}

TEST_F(RectLayoutTest, RotatedAndScaledElementsKeepTheirRectAndShowItTransformed) {
  RectTransform& e = Element("E", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  e.GetTransform().SetLocalScale({2, 2, 1});
  e.GetTransform().SetLocalEulerAngles({0, 0, 90});
  Layout();
  ExpectRect(e.Rect(), {-100, -50, 200, 100});
  // Turned a quarter and doubled: 200 px tall and 100 px wide at scale 0.5, centred at (270, 480).
  ExpectRect(e.ScreenRect(), {220, 380, 100, 200}, 1e-2f);
}

TEST_F(RectLayoutTest, LayoutFollowsAWindowResizeAndTheSafeArea) {
  RectTransform& top = Element("Top", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
  int changes = 0;
  canvas->onScreenChanged.Add([&] { ++changes; });
  Step();
  ExpectRect(top.ScreenRect(), {0, 860, 540, 100}, 1e-2f);
  EXPECT_EQ(changes, 1);

  display->screen = ScreenInfo{1080, 1920, 1.f};
  Step();
  ExpectRect(top.ScreenRect(), {0, 1720, 1080, 200}, 1e-2f);
  // A landscape window matched half by width and half by height: scale sqrt(2 * 0.5) = 1.
  display->screen = ScreenInfo{1920, 1080, 1.f};
  Step();
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt((1920.f / 1080.f) * (1080.f / 1920.f)), 1e-5f);
  ExpectRect(top.ScreenRect(), {0, 880, 1920, 200}, 1e-2f);
  EXPECT_EQ(changes, 3);

  ScreenInfo notch{1080, 1920, 1.f};
  notch.safeArea = {0, 60, 1080, 1760};
  display->screen = notch;
  Step();
  EXPECT_EQ(changes, 4);
  ExpectRect(canvas->SafeAreaRect(), {-540, -900, 1080, 1760});
  Step();
  EXPECT_EQ(changes, 4);  // nothing changed: no event
}

TEST_F(RectLayoutTest, OnlyMarkedElementsLayOutAgain) {
  RectTransform& a = Element("A", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& b = Element("B");
  RectTransform& bChild = Element("BChild", &b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Layout();
  const uint64_t a0 = a.LayoutCount(), b0 = b.LayoutCount(), c0 = bChild.LayoutCount();
  Layout();
  EXPECT_EQ(a.LayoutCount(), a0);
  EXPECT_EQ(b.LayoutCount(), b0);
  // Moving B moves its child with the transform: neither is measured again.
  b.SetAnchoredPosition({30, 0});
  Layout();
  EXPECT_EQ(b.LayoutCount(), b0);
  EXPECT_EQ(bChild.LayoutCount(), c0);
  EXPECT_NEAR(bChild.ScreenRect().x, 270 - 25 + 15, 1e-3f);
  // Resizing B lays out B and its stretched child, not A.
  b.SetSizeDelta({300, 100});
  Layout();
  EXPECT_EQ(a.LayoutCount(), a0);
  EXPECT_EQ(b.LayoutCount(), b0 + 1);
  EXPECT_EQ(bChild.LayoutCount(), c0 + 1);
  EXPECT_NEAR(bChild.Size().x, 300, 1e-3f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A canvas in front of a perspective camera: an element turned and pushed back in depth still shows where
// the camera projects it, and the pointer hits it there.
TEST_F(RectLayoutTest, CameraCanvasShowsElementsInPerspectiveAndHitsThemThere) {
  GameObject* camObject = world.CreateObject("Camera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObject->AddComponent<Camera>();
  cam->fieldOfView = 60;
  canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 100;
  RectTransform& flat = Element("Flat", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  ImageOn(flat);
  Layout();
  // On the canvas plane the element shows at its overlay size.
  ExpectRect(flat.ScreenRect(), {170, 430, 200, 100}, 0.05f);

  // Pushed back by the plane's distance (units of the canvas) it shows at half the size; turned 60 degrees
  // about Y it is half as wide again.
  RectTransform& far = Element("Far", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  ImageOn(far);
  const float unitsPerWorld = 1.f / canvas->GetTransform().LossyScale().x;
  far.GetTransform().SetLocalPosition({0, 0, 100 * unitsPerWorld});
  Layout();
  ExpectRect(far.ScreenRect(), {220, 455, 100, 50}, 0.05f);
  auto hit = UISystem::Of(world).Raycast(world, {315, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &far.GetGameObject());  // drawn last, on top
  far.GetTransform().SetLocalEulerAngles({0, 60, 0});
  Layout();
  EXPECT_NEAR(far.ScreenRect().z, 50, 2.f);
  hit = UISystem::Of(world).Raycast(world, {315, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &flat.GetGameObject());  // the turned element no longer covers that point
}

}  // namespace
}  // namespace engine::testing
