// Scripts that drive the interface: a tap by path hits the element's rect, a wait reads a label, and the
// dump shows where elements are and what labels read.
#include <gtest/gtest.h>

#include "engine/automation/AutomationRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

// Covers the whole path from script to click: the runner turns each tap into pointer input, the
// world step delivers it to the button, and the handler rewrites the label that the next wait
// reads.
TEST(InterfaceAutomation, TapByPathClicksAButtonAndWaitsForItsLabel) {
  World world;
  world.AddSystem<Display>().screen = ScreenInfo{540, 960, 1.f};
  world.AddSystem<PointerInput>();
  GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  // Two buttons side by side in the lower half; the script taps the right one twice.
  Text* label = nullptr;
  // Kept per button so that a tap landing on the wrong one shows up. In canvas units Left spans x
  // from -400 to -100 and Right from 100 to 400, so their rects do not overlap.
  int clicks[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    GameObject* b = world.CreateObject(i == 0 ? "Left" : "Right", &canvasObject->GetTransform());
    auto* r = b->AddComponent<RectTransform>();
    r->SetAnchoredPosition({i == 0 ? -250.f : 250.f, -400.f});
    r->SetSizeDelta({300, 150});
    b->AddComponent<UIImage>();
    // The index is captured by value because the handler outlives the loop pass. The label is
    // captured by reference because it is still null at this point and is assigned only further
    // down.
    b->AddComponent<Button>()->onClick.Add([&clicks, i, &label] {
      ++clicks[i];
      if (i == 1) label->SetText("clicked " + std::to_string(clicks[1]));
    });
    if (i == 1) {
      GameObject* l = world.CreateObject("Label", &b->GetTransform());
      l->AddComponent<RectTransform>()->Stretch();
      label = l->AddComponent<Text>();
      // With the label out of raycasts, the later tap on Canvas/Right/Label falls through to the
      // button beneath it and counts as the second click.
      label->raycastTarget = false;
      label->text = "idle";
    }
  }
  // The button itself has no Text, yet the script reads "Canvas/Right" as well as its label: a
  // text condition on the button finds the text of its child.
  AutomationRunner runner(world);
  ASSERT_TRUE(runner.LoadText(R"([
    {"step": "waitFrames", "frames": 1},
    {"step": "tap", "object": "Canvas/Right"},
    {"step": "waitUntil", "text": {"object": "Canvas/Right", "equals": "clicked 1"}, "timeout": 1},
    {"step": "tap", "object": "Canvas/Right/Label"},
    {"step": "waitUntil", "text": {"object": "Canvas/Right/Label", "contains": "2"}, "timeout": 1},
    {"step": "assert", "text": {"object": "Canvas/Right", "equals": "clicked 2"}}
  ])"));
  // The script advances before each world step, and the loop ends as soon as Tick returns false.
  // The cap of 60 frames, one second of game time, keeps a stuck script from hanging the test.
  for (int i = 0; i < 60 && runner.Tick(); ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(clicks[1], 2);

  // Limits the dump to one subtree, so objects[0] is the Right button and its first child is the
  // label.
  StateDumpOptions options;
  options.root = "Canvas/Right";
  const Json dump = StateDump::Capture(world, options);
  const Json& right = dump["objects"][0];
  // 300x150 units at scale 0.5, centred 125 px right of and 200 px below the middle.
  EXPECT_EQ(right["screenRect"], Json::array({320.0, 242.5, 150.0, 75.0}));
  EXPECT_EQ(right["children"][0]["text"], "clicked 2");
}

// The wait expires after 0.1 s, about six of the 30 frames allowed here, so the runner reaches
// Failed well before the loop runs out.
TEST(InterfaceAutomation, WaitingForALabelThatNeverReadsSoFailsWithWhatItReads) {
  World world;
  world.AddSystem<Display>();
  GameObject* c = world.CreateObject("Canvas");
  c->AddComponent<RectTransform>();
  c->AddComponent<Canvas>();
  GameObject* l = world.CreateObject("Label", &c->GetTransform());
  l->AddComponent<RectTransform>();
  l->AddComponent<Text>()->text = "Loading";
  AutomationRunner runner(world);
  ASSERT_TRUE(runner.LoadText(R"([{"step": "waitUntil", "text": {"object": "Canvas/Label", "equals": "Done"},
                                   "timeout": 0.1}])"));
  for (int i = 0; i < 30 && runner.Tick(); ++i) world.Step(1.f / 60.f);
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Failed);
  EXPECT_NE(runner.FailureMessage().find("it reads \"Loading\""), std::string::npos) << runner.FailureMessage();

  // A text condition without "equals" or "contains" is rejected while loading, before any frame
  // runs, and the reason is put in Errors rather than in FailureMessage.
  AutomationRunner bad(world);
  EXPECT_FALSE(bad.LoadText(R"([{"step": "assert", "text": {"object": "Canvas/Label"}}])"));
  ASSERT_FALSE(bad.Errors().empty());
  EXPECT_NE(bad.Errors()[0].find("give one of \"equals\" and \"contains\""), std::string::npos) << bad.Errors()[0];
}

}  // namespace
}  // namespace engine
