// Keys and the controller's D-pad move a focus over the buttons a player could press, in reading order and by
// direction; Enter, Space and A press it; a ring shows where it is until the pointer is used.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

// Stands for the puzzle, which turns with the arrows and so takes them.
class Claimer : public Component {
 public:
  REFLECT(Claimer)
  void OnUpdate() override { KeyInput::Of(*GetWorld())->Claim(Key::Down); }
};

// The scene the focus tests share: a world with the input systems and the navigator, and a canvas
// of named buttons that count their own clicks. Tests push keys, pad buttons or pointer presses,
// step the world one frame so that they take effect, then read the focus or the counts.
class FocusNavigatorTest : public ::testing::Test {
 protected:
  // The screen size is set before the closing step, because that step lays the canvas out for it
  // and the navigator works from where the buttons ended up.
  void SetUp() override {
    world.AddSystem<Display>().screen = ScreenInfo{540, 960, 1.f};
    pointer = &world.AddSystem<PointerInput>();
    keys = &world.AddSystem<KeyInput>();
    pad = &world.AddSystem<GamepadInput>();
    focus = &world.AddSystem<FocusNavigator>();
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // A 2 x 2 grid (the right column a little lower, still the same rows), one button under a cover, one that
    // cannot be pressed.
    Add("TopLeft", {-250, 300});
    Add("TopRight", {250, 280});
    Add("BottomLeft", {-250, -300});
    Add("BottomRight", {250, -300});
    Add("Covered", {0, 0});
    // Made after Covered, so it lies on top. Its 400 x 300 hides the whole 300 x 150 button at the
    // same centre but stops short of the grid, whose nearest edges are above 200 and below -200.
    GameObject* cover = world.CreateObject("Cover", &canvas->GetTransform());
    auto* r = cover->AddComponent<RectTransform>();
    r->SetSizeDelta({400, 300});
    cover->AddComponent<UIImage>();
    // At y 700 it stands above the grid, so it would lead the reading order if the navigator
    // counted it.
    Add("Disabled", {0, 700})->SetInteractable(false);
    world.Step(1.f / 60);  // lays the canvas out
  }
  Button* Add(const std::string& name, Vec2 at) {
    GameObject* b = world.CreateObject(name, &canvas->GetTransform());
    auto* r = b->AddComponent<RectTransform>();
    r->SetAnchoredPosition(at);
    r->SetSizeDelta({300, 150});
    b->AddComponent<UIImage>();
    auto* button = b->AddComponent<Button>();
    // The name is captured by value because the handler runs long after this call has returned.
    button->onClick.Add([this, name] { ++clicks[name]; });
    return button;
  }
  std::string FocusedName() const {
    const Selectable* s = focus->Focused();
    return s ? s->GetGameObject().Name() : "(none)";
  }
  // Only the press gets a frame here. The release is pushed after the step and left for whichever
  // step comes next, so a test that depends on the release has to step again.
  void Stroke(Key key, bool shift = false) {
    keys->PushKey(key, true, shift);
    world.Step(1.f / 60);
    keys->PushKey(key, false);
  }

  World world;
  PointerInput* pointer = nullptr;
  KeyInput* keys = nullptr;
  GamepadInput* pad = nullptr;
  FocusNavigator* focus = nullptr;
  GameObject* canvas = nullptr;
  // Presses by button name. Looking a name up with [] adds it, so empty() is a fair check only
  // before the first lookup.
  std::map<std::string, int> clicks;
};

TEST_F(FocusNavigatorTest, OnlyReachableButtonsInReadingOrder) {
  std::vector<std::string> names;
  for (Selectable* s : focus->Candidates(world)) names.push_back(s->GetGameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight"}));
}

TEST_F(FocusNavigatorTest, TabAndArrowsMoveTheFocus) {
  struct Case {
    Key key;
    bool shift;
    const char* focused;
  };
  // Each row starts from the focus the row before left, so their order matters. Tab wraps at both
  // ends: the fifth goes from BottomRight to TopLeft, and Shift+Tab goes back again. Arrows do not
  // wrap.
  const Case cases[] = {
      {Key::Tab, false, "TopLeft"},       {Key::Tab, false, "TopRight"},      {Key::Tab, false, "BottomLeft"},
      {Key::Tab, false, "BottomRight"},   {Key::Tab, false, "TopLeft"},       {Key::Tab, true, "BottomRight"},
      {Key::Up, false, "TopRight"},       {Key::Left, false, "TopLeft"},      {Key::Down, false, "BottomLeft"},
      {Key::Right, false, "BottomRight"}, {Key::Right, false, "BottomRight"},  // nothing further that way
  };
  for (const Case& c : cases) {
    Stroke(c.key, c.shift);
    EXPECT_EQ(FocusedName(), c.focused) << KeyInput::Name(c.key) << (c.shift ? " with shift" : "");
  }
}

TEST_F(FocusNavigatorTest, EnterSpaceAndAPressTheFocusedButtonOnce) {
  Stroke(Key::Enter);  // nothing focused yet: the first press shows the focus
  EXPECT_EQ(FocusedName(), "TopLeft");
  EXPECT_TRUE(clicks.empty());
  Stroke(Key::Enter);
  Stroke(Key::Space);
  keys->PushKey(Key::Space, true);
  keys->PushKey(Key::Space, true);  // the system's repeat while held presses nothing more
  world.Step(1.f / 60);
  keys->PushKey(Key::Space, false);
  // One from Enter, one from the Space stroke and one from the held Space, whose second push adds
  // nothing.
  EXPECT_EQ(clicks["TopLeft"], 3);

  pad->PushButton(GamepadButton::DpadDown, true);
  world.Step(1.f / 60);
  pad->PushButton(GamepadButton::DpadDown, false);
  EXPECT_EQ(FocusedName(), "BottomLeft");
  pad->PushButton(GamepadButton::A, true);
  world.Step(1.f / 60);
  pad->PushButton(GamepadButton::A, false);
  // The release gets its own frame before the count is read, so a second click on release would
  // show up as 2.
  world.Step(1.f / 60);
  EXPECT_EQ(clicks["BottomLeft"], 1);
}

TEST_F(FocusNavigatorTest, TheControllersBIsTheBackKey) {
  pad->PushButton(GamepadButton::B, true);
  world.Step(1.f / 60);
  pad->PushButton(GamepadButton::B, false);
  world.Step(1.f / 60);
  // Read from the pointer system, not the pad, and after the step that follows the release.
  EXPECT_TRUE(pointer->BackPressedThisFrame());
}

TEST_F(FocusNavigatorTest, ArrowsAReaderClaimedLeaveTheFocus) {
  Stroke(Key::Tab);
  // Added once TopLeft has the focus. The claim and the Down press then fall in the same step;
  // unclaimed, that key would move the focus to BottomLeft.
  world.CreateObject("Puzzle")->AddComponent<Claimer>();
  Stroke(Key::Down);
  EXPECT_EQ(FocusedName(), "TopLeft");
}

TEST_F(FocusNavigatorTest, TheRingSurroundsTheFocusUntilThePointerIsPressed) {
  Stroke(Key::Tab);
  Stroke(Key::Tab);
  world.Step(1.f / 60);  // the ring's canvas lays out
  GameObject* ring = world.FindByPath(std::string(FocusNavigator::kRingName) + "/Frame");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->ActiveInHierarchy());
  // Rects are x, y, width, height, so x + z is the right edge and y + w the top one.
  const Vec4 target = world.FindByPath("Canvas/TopRight")->GetComponent<RectTransform>()->ScreenRect();
  const Vec4 r = ring->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(r.x, target.x);
  EXPECT_LT(r.y, target.y);
  EXPECT_GT(r.x + r.z, target.x + target.z);
  EXPECT_GT(r.y + r.w, target.y + target.w);
  EXPECT_LT(r.z - target.z, 30.f) << "snug around the button";

  pointer->PushDown({5, 5});
  world.Step(1.f / 60);
  EXPECT_FALSE(focus->IsRingShown());
  // Hiding switches the ring's object off and keeps it alive, which is why the pointer found
  // earlier can still be read.
  EXPECT_FALSE(ring->ActiveInHierarchy());
}

// A list taller than its view: the page keys move it, and the focus going to a widget out of view scrolls it in.
TEST_F(FocusNavigatorTest, PageKeysMoveTheListAndTheFocusScrollsItsWidgetIntoView) {
  // Clears the fixture's widgets so that the list's items are the only buttons the focus can go
  // to.
  for (const char* name : {"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Disabled", "Covered", "Cover"})
    world.DestroyImmediate(world.FindByPath(std::string("Canvas/") + name));
  GameObject* view = world.CreateObject("List", &canvas->GetTransform());
  auto* viewRect = view->AddComponent<RectTransform>();
  viewRect->SetSizeDelta({600, 600});
  view->AddComponent<UIImage>();  // the list's background takes the pointer
  GameObject* content = world.CreateObject("Content", &view->GetTransform());
  auto* contentRect = content->AddComponent<RectTransform>();
  // Hung from the view's top edge at its full width. Scrolling down raises anchoredPosition.y from
  // 0 to at most 2400 - 600 = 1800.
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 2400});
  auto* list = view->AddComponent<ScrollView>();
  list->content = contentRect;
  list->movementType = MovementType::Clamped;
  for (int i = 0; i < 4; ++i) {
    GameObject* b = world.CreateObject("Item" + std::to_string(i), &content->GetTransform());
    auto* r = b->AddComponent<RectTransform>();
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Items sit 150, 750, 1350 and 1950 below the content's top, so at rest the 600-unit view
    // shows Item0 but not Item1.
    r->SetAnchoredPosition({0, -150.f - 600.f * static_cast<float>(i)});
    r->SetSizeDelta({300, 150});
    b->AddComponent<UIImage>();
    b->AddComponent<Button>();
  }
  world.Step(1.f / 60);

  // Nothing has the focus yet: the page keys reach the list without it. One page is 0.9 * 600 =
  // 540.
  Stroke(Key::PageDown);
  EXPECT_NEAR(contentRect->anchoredPosition.y, 540.f, 0.5f) << "0.9 of the view";
  Stroke(Key::End);
  EXPECT_NEAR(contentRect->anchoredPosition.y, 1800.f, 0.5f);
  // Also brings the list back to its top, where the focus steps below start.
  Stroke(Key::Home);
  EXPECT_NEAR(contentRect->anchoredPosition.y, 0.f, 0.5f);

  Stroke(Key::Tab);
  ASSERT_EQ(FocusedName(), "Item0");
  Stroke(Key::Down);
  ASSERT_EQ(FocusedName(), "Item1") << "below the view, but the list can show it";
  // Gives the scrolled content a frame before the rects are read.
  world.Step(1.f / 60);
  const Vec4 item = world.FindByPath("Canvas/List/Content/Item1")->GetComponent<RectTransform>()->ScreenRect();
  const Vec4 shown = viewRect->ScreenRect();
  EXPECT_GE(item.y, shown.y - 0.5f);
  EXPECT_LE(item.y + item.w, shown.y + shown.w + 0.5f);
  // Item1 cannot be in view at offset 0, so this shows that the list itself moved.
  EXPECT_GT(contentRect->anchoredPosition.y, 0.f);
}

}  // namespace
}  // namespace engine
