// Pointer hits through masks and canvas groups, buttons, sliders and the scroll view's feel.
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DragForwarding.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine::testing {
namespace {

// A button's own drag watcher that still lets the list above it scroll.
class SpringBack : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  int drags = 0;
  bool ended = false;
  REFLECT(SpringBack, drags, ended)
  void OnBeginDrag(PointerEventData& e) override { ForwardBeginDrag(*this, e); }
  void OnDrag(PointerEventData& e) override {
    ++drags;
    ForwardDrag(*this, e);
  }
  void OnEndDrag(PointerEventData& e) override {
    ended = true;
    ForwardEndDrag(*this, e);
  }
};

class InteractionTest : public UiTestScene {
 protected:
  GameObject* HitAt(Vec2 p) {
    auto hit = UISystem::Of(world).Raycast(world, p);
    return hit ? hit->object : nullptr;
  }

  // A 400x600 (units) scroll view in the middle of the screen with `rows` rows of 100 under a vertical group,
  // each row a button.
  struct List {
    ScrollView* view;
    RectTransform* content;
    std::vector<Button*> buttons;
  };
  List MakeList(int rows) {
    RectTransform& viewRect = Element("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
    ImageOn(viewRect, {0.9f, 0.9f, 0.9f, 1});
    viewRect.GetGameObject().AddComponent<RectMask>();
    RectTransform& content = Element("Content", &viewRect, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* group = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childForceExpandWidth = true;
    content.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto* view = viewRect.GetGameObject().AddComponent<ScrollView>();
    view->content = &content;
    List list{view, &content, {}};
    for (int i = 0; i < rows; ++i) {
      RectTransform& row = Element("Row" + std::to_string(i), &content, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 100});
      ImageOn(row);
      list.buttons.push_back(row.GetGameObject().AddComponent<Button>());
    }
    Layout();
    return list;
  }
};

TEST_F(InteractionTest, HitsHonourMasksGroupsAndRaycastTargets) {
  // A masked area 200x200 px at the centre; a child sticks out of it to the right.
  RectTransform& area = Element("Area", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  ImageOn(area);
  area.GetGameObject().AddComponent<RectMask>();
  RectTransform& wide = Element("Wide", &area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {400, 100});
  ImageOn(wide);
  RectTransform& over = Element("Over", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {100, 100});
  UIImage& overImage = ImageOn(over);
  Layout();

  struct Case {
    const char* name;
    Vec2 point;
    const GameObject* want;
  };
  const Case cases[] = {
      {"child inside the mask", {340, 480}, &wide.GetGameObject()},
      {"child outside the mask", {400, 480}, nullptr},
      {"parent only", {200, 420}, &area.GetGameObject()},
      {"later sibling on top", {270, 630}, &over.GetGameObject()},
      {"nothing", {20, 20}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HitAt(c.point), c.want);
  }

  overImage.raycastTarget = false;
  EXPECT_EQ(HitAt({270, 630}), nullptr);

  auto* group = area.GetGameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitAt({340, 480}), nullptr);
  EXPECT_EQ(HitAt({200, 420}), nullptr);
  // A group below that ignores its parents takes hits again.
  auto* own = wide.GetGameObject().AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(HitAt({340, 480}), &wide.GetGameObject());
  // Fully transparent but still blocking: hits go on, as they should for an invisible blocker.
  own->alpha = 0;
  EXPECT_EQ(HitAt({340, 480}), &wide.GetGameObject());
}

TEST_F(InteractionTest, ButtonClicksOnlyWhenPressAndReleaseAreOnItAndItIsInteractable) {
  RectTransform& r = Element("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  UIImage& img = ImageOn(r);
  auto* button = r.GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Step();
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  // Pressed on it, released outside.
  Drag({270, 480}, {20, 20}, 3);
  EXPECT_EQ(clicks, 1);

  input->PushDown({270, 480});
  Step(10);
  EXPECT_EQ(button->State(), SelectionState::Pressed);
  EXPECT_TRUE(img.Tint() == button->pressedColor);
  input->PushUp({270, 480});
  Step();
  EXPECT_EQ(clicks, 2);

  auto* group = r.GetGameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(clicks, 2);
  Step(10);
  EXPECT_EQ(button->State(), SelectionState::Disabled);
  EXPECT_TRUE(img.Tint() == button->disabledColor);
}

TEST_F(InteractionTest, DragStartingOnAButtonInAScrollViewScrollsAndDoesNotClick) {
  List list = MakeList(20);
  int clicks = 0;
  for (Button* b : list.buttons) b->onClick.Add([&] { ++clicks; });
  Step();
  // Row 1 sits 100..200 units below the top of the view (top at y 630 px).
  const Vec2 onRow1{270, 630 - 75};
  Tap(onRow1);
  EXPECT_EQ(clicks, 1);
  const float before = list.content->anchoredPosition.y;
  std::vector<uint64_t> layouts;
  for (Button* b : list.buttons) layouts.push_back(b->GetGameObject().GetComponent<RectTransform>()->LayoutCount());
  Drag(onRow1, onRow1 + Vec2{0, 100}, 10);  // 100 px = 200 units up
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(list.content->anchoredPosition.y, before + 150);
  EXPECT_FALSE(list.view->IsDragging());
  // Scrolling moved the content only: no row was laid out again.
  for (size_t i = 0; i < list.buttons.size(); ++i)
    EXPECT_EQ(list.buttons[i]->GetGameObject().GetComponent<RectTransform>()->LayoutCount(), layouts[i]) << i;
}

TEST_F(InteractionTest, ADragWatchedOnTheButtonStillScrollsTheListWhenPassedOn) {
  List list = MakeList(20);
  auto* watcher = list.buttons[1]->GetGameObject().AddComponent<SpringBack>();
  int clicks = 0;
  list.buttons[1]->onClick.Add([&] { ++clicks; });
  Step();
  const float before = list.content->anchoredPosition.y;
  Drag({270, 555}, {270, 655}, 10);
  EXPECT_GT(watcher->drags, 5);
  EXPECT_TRUE(watcher->ended);
  EXPECT_GT(list.content->anchoredPosition.y, before + 150);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(list.view->IsDragging());

  // A display-only slider in a row passes its drags on too; an interactive one keeps them.
  Step(120);                                    // the list comes to rest
  list.content->SetAnchoredPosition({0, 500});  // rows 5 to 10 in view
  for (bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "interactive" : "display only");
    RectTransform& row = *list.buttons[interactive ? 8 : 7]->GetGameObject().GetComponent<RectTransform>();
    auto* slider = row.GetGameObject().AddComponent<Slider>();
    slider->interactable = interactive;
    Layout();
    const Vec4 r = row.ScreenRect();
    const Vec2 at{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    const float start = list.content->anchoredPosition.y;
    input->PushDown(at);
    Step();
    for (int i = 1; i <= 5; ++i) {
      input->PushMove(at + Vec2{0, 8.f * static_cast<float>(i)});
      Step();
    }
    const float moved = list.content->anchoredPosition.y - start;
    input->PushUp(at + Vec2{0, 40});
    Step(120);
    if (interactive) {
      EXPECT_EQ(moved, 0.f);
    } else {
      // The last four 8-px moves (the first stays within the drag threshold), two units a pixel.
      EXPECT_NEAR(moved, 4 * 8 * 2, 1e-3f);
    }
  }
}

TEST_F(InteractionTest, InertiaDecaysExponentiallyAndComesToRest) {
  List list = MakeList(100);
  Step();
  list.view->SetVelocity({0, 1200});
  const float start = list.content->anchoredPosition.y;
  Step(30);  // half a second
  // Each frame moves v*dt and then decays v by exp(-k dt): a geometric sum.
  const float k = 4.f, dt = 1.f / 60;
  const float q = std::exp(-k * dt);
  const float expected = 1200 * dt * (1 - std::pow(q, 30.f)) / (1 - q);
  EXPECT_NEAR(list.content->anchoredPosition.y - start, expected, 0.5f);
  EXPECT_NEAR(list.view->Velocity().y, 1200 * std::pow(q, 30.f), 0.5f);
  Step(300);
  EXPECT_EQ(list.view->Velocity().y, 0.f);
  const float rest = list.content->anchoredPosition.y;
  Step(5);
  EXPECT_EQ(list.content->anchoredPosition.y, rest);
  // The whole geometric sum, less the tail below the rest speed.
  EXPECT_NEAR(rest - start, 1200 * dt / (1 - q), 0.5f);
}

TEST_F(InteractionTest, PulledPastTheTopItSpringsBackAndTheWheelStopsAtTheEnds) {
  List list = MakeList(10);  // 1000 units of rows in a 600 view: 400 to scroll
  Step();
  const float top = list.content->anchoredPosition.y;
  // Dragging down at the top: each step beyond the end counts 0.52 (1 - f)^2 of itself, f the overscroll as a
  // fraction of the 600-unit view. Ten steps of 10 px (20 units); the first starts the drag inside the bounds.
  input->PushDown({270, 500});
  Step();
  float expected = 0;
  for (int i = 1; i <= 10; ++i) {
    const float f = std::min(1.f, expected / 600.f);
    expected += i == 1 ? 20.f : 20.f * 0.52f * (1 - f) * (1 - f);
    input->PushMove({270, 500 - 10.f * static_cast<float>(i)});
    Step();
  }
  EXPECT_NEAR(top - list.content->anchoredPosition.y, expected, 1e-2f);
  input->PushUp({270, 400});
  Step(60);
  EXPECT_NEAR(list.content->anchoredPosition.y, top, 1e-3f);

  PointerEventData e;
  e.scrollDelta = {0, -3};  // towards the user: down the list
  list.view->OnScroll(e);
  EXPECT_NEAR(list.content->anchoredPosition.y, top + 180, 1e-3f);
  e.scrollDelta = {0, -10};
  list.view->OnScroll(e);
  EXPECT_NEAR(list.content->anchoredPosition.y, top + 400, 1e-3f);
  EXPECT_NEAR(list.view->VerticalNormalizedPosition(), 0.f, 1e-4f);
  // Through the input system, over the list.
  input->PushMove({270, 480});
  input->PushScroll({0, 2});
  Step();
  EXPECT_NEAR(list.content->anchoredPosition.y, top + 280, 1e-3f);
}

TEST_F(InteractionTest, SliderFollowsThePointerAndShowsItsValue) {
  RectTransform& r = Element("Slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
  ImageOn(r);
  RectTransform& area = Element("FillArea", &r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& fill = Element("Fill", &area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ImageOn(fill);
  auto* slider = r.GetGameObject().AddComponent<Slider>();
  slider->fillRect = &fill;
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  Step();
  // Slider from x 70 to 470 px: a press at 0.82 of it sets 18.2, rounded to 18.
  input->PushDown({398, 480});
  Step();
  EXPECT_EQ(slider->Value(), 18.f);
  input->PushMove({470 + 50, 480});
  Step();
  input->PushUp({520, 480});
  Step();
  EXPECT_EQ(slider->Value(), 20.f);
  EXPECT_EQ(seen, (std::vector<float>{18.f, 20.f}));
  Layout();
  EXPECT_NEAR(fill.Size().x, 800, 1e-3f);

  // Display only: the value is set from code and the pointer does nothing.
  slider->interactable = false;
  slider->SetValue(12);
  Tap({100, 480});
  EXPECT_EQ(slider->Value(), 12.f);
  Layout();
  EXPECT_NEAR(fill.Size().x, 800 * 0.2f, 1e-3f);
  slider->value = 15;  // written directly, as a tween of the field would
  Step();
  EXPECT_NEAR(fill.Size().x, 400, 1e-3f);
}

TEST_F(InteractionTest, ToggleFlipsAndShowsItsMark) {
  RectTransform& r = Element("Toggle", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  ImageOn(r);
  RectTransform& mark = Element("Mark", &r);
  UIImage& markImage = ImageOn(mark);
  markImage.raycastTarget = false;
  auto* toggle = r.GetGameObject().AddComponent<Toggle>();
  toggle->graphic = &markImage;
  toggle->SetIsOnWithoutNotify(false);
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  Step();
  EXPECT_FALSE(markImage.IsEnabled());
  Tap({270, 480});
  Tap({270, 480});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine::testing
