/*
 * Loads JSON scripts into AutomationRunner and checks the errors it reports, the frames a script
 * takes and what it does to a World. The parse tests only load and read Errors(); no frame is
 * stepped there. The fixture tests mostly go through Run(), which alternates runner.Tick() with
 * world.Step() at 1/60 s, so a script step acts first and the frame after it shows the effect.
 * Opener and Clicks give the scripts something to observe: one changes over frames, the other
 * counts pointer callbacks. State, exit code, failure message and frame counts are then compared
 * with exact values where rounding allows it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/GamepadInput.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/math/Euler.h"

namespace engine {
namespace {

// One broken script and its message. The name becomes part of the generated test's name, so it
// must be unique in the list and hold only letters, digits and underscores, as GoogleTest demands.
struct ParseCase {
  const char* name;
  const char* script;
  const char* error;  // a part of the one expected message
};

class ScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptParseTest, ReportsAClearError) {
  World world;
  AutomationRunner runner(world);
  EXPECT_FALSE(runner.LoadText(GetParam().script, "t.json"));
  ASSERT_FALSE(runner.Errors().empty());
  std::string all;
  // Joins the messages so that the expected part may stand in any of them, and a failed match
  // prints the whole list.
  for (const auto& e : runner.Errors()) all += e + "\n";
  EXPECT_NE(all.find(GetParam().error), std::string::npos) << all;
  EXPECT_EQ(runner.StepCount(), 0u) << "nothing of a broken script is loaded";
  // With no steps loaded Tick() returns false at once, so a loop like the one in Run() would not
  // step a single frame.
  EXPECT_FALSE(runner.Tick());
}

// Steps are numbered from 1 in the messages, so in UnknownKind the valid "quit" is step 1 and
// "jump" is step 2. Only a part is compared, which is why long lists of known names can be cut
// short here. HugeNumber is refused as invalid JSON and not by a check of "seconds", because 1e999
// is beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptParseTest,
    ::testing::Values(
        ParseCase{"NotJson", "[{\"step\": ", "t.json: not valid JSON"},
        ParseCase{"NotAnArray", "{\"step\": \"quit\"}", "t.json: a script is a JSON array of step objects"},
        ParseCase{"StepNotAnObject", "[\"tap\"]", "t.json: step 1: expected an object"},
        ParseCase{"MissingKind", "[{\"frames\": 3}]", "t.json: step 1: missing \"step\""},
        ParseCase{"UnknownKind", "[{\"step\": \"quit\"}, {\"step\": \"jump\"}]",
                  "t.json: step 2 (jump): unknown kind of step; known: assert, drag"},
        ParseCase{"DragWithoutTarget", "[{\"step\": \"drag\", \"from\": [1, 2]}]", "step 1 (drag): missing \"to\""},
        ParseCase{"DragZeroFrames", "[{\"step\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"frames\": 0}]",
                  "\"frames\" must be at least 1"},
        ParseCase{"NegativeFrames", "[{\"step\": \"waitFrames\", \"frames\": -1}]",
                  "\"frames\" must be a whole number >= 0"},
        ParseCase{"MisspeltKey", "[{\"step\": \"waitFrames\", \"frames\": 2, \"frmes\": 3}]", "unknown key \"frmes\""},
        ParseCase{"BadPoint", "[{\"step\": \"pointerDown\", \"at\": [1]}]", "\"at\": expected a point"},
        ParseCase{"TapBothForms", "[{\"step\": \"tap\", \"at\": [1, 2], \"object\": \"A\"}]",
                  "give \"at\" or \"object\", not both"},
        ParseCase{"UnknownKey", "[{\"step\": \"key\", \"key\": \"jump\"}]",
                  "unknown key \"jump\"; known: back, left, right, up, down"},
        ParseCase{"KeyHeldNoFrame", "[{\"step\": \"key\", \"key\": \"left\", \"hold\": 0}]",
                  "\"hold\" must be at least 1 frame"},
        ParseCase{"BackKeyHeld", "[{\"step\": \"key\", \"key\": \"back\", \"hold\": 3}]", "the back key takes neither"},
        ParseCase{"ShiftNotABool", "[{\"step\": \"key\", \"key\": \"tab\", \"shift\": 1}]",
                  "\"shift\" must be true or false"},
        ParseCase{"GamepadTwoThings", "[{\"step\": \"gamepad\", \"button\": \"a\", \"plug\": true}]",
                  "give exactly one of"},
        ParseCase{"GamepadUnknownButton", "[{\"step\": \"gamepad\", \"button\": \"z\"}]",
                  "unknown button \"z\"; known: a, b, x, y"},
        ParseCase{"GamepadUnknownAxis", "[{\"step\": \"gamepad\", \"axis\": \"rightx\", \"value\": 1}]",
                  "\"axis\" must be \"leftx\" or \"lefty\""},
        ParseCase{"GamepadAxisOutOfRange", "[{\"step\": \"gamepad\", \"axis\": \"leftx\", \"value\": 1.5}]",
                  "\"value\" must be from -1 to 1"},
        ParseCase{"GamepadAxisWithoutValue", "[{\"step\": \"gamepad\", \"axis\": \"lefty\"}]", "missing \"value\""},
        ParseCase{"GamepadPlugFrames", "[{\"step\": \"gamepad\", \"plug\": false, \"frames\": 3}]",
                  "\"plug\" takes no \"frames\""},
        ParseCase{"TouchBothForms", "[{\"step\": \"touch\", \"at\": [1, 2], \"from\": [1, 2], \"to\": [3, 4]}]",
                  "give \"at\" (a tap) or \"from\" and \"to\" (a drag)"},
        ParseCase{"TouchDragWithoutTarget", "[{\"step\": \"touch\", \"from\": [1, 2]}]", "missing \"to\""},
        ParseCase{"WaitWithoutCondition", "[{\"step\": \"waitUntil\", \"timeout\": 3}]", "needs a condition"},
        ParseCase{"TwoConditions", "[{\"step\": \"assert\", \"active\": \"A\", \"missing\": \"B\"}]",
                  "give only one condition per step"},
        ParseCase{"FieldWithoutValue",
                  "[{\"step\": \"assert\", \"field\": {\"object\": \"A\", \"component\": \"C\", \"field\": \"f\"}}]",
                  "\"field\": missing \"equals\""},
        ParseCase{"ZeroTimeout", "[{\"step\": \"waitUntil\", \"exists\": \"A\", \"timeout\": 0}]",
                  "\"timeout\" must be > 0"},
        ParseCase{"QuitCodeRange", "[{\"step\": \"quit\", \"code\": 300}]", "from 0 to 255"},
        ParseCase{"LogLevel", "[{\"step\": \"log\", \"message\": \"m\", \"level\": \"loud\"}]", "\"level\" must be"},
        ParseCase{"HugeNumber", "[{\"step\": \"waitSeconds\", \"seconds\": 1e999}]", "t.json: not valid JSON"},
        ParseCase{"DeepNesting",
                  "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                  "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                  "nested more than 64 levels"},
        ParseCase{"OutputOutsideTheFolder", "[{\"step\": \"screenshot\", \"file\": \"../up.png\"}]",
                  "\"file\" must be a relative path inside the output folder"},
        ParseCase{"AbsoluteOutput", "[{\"step\": \"dump\", \"file\": \"/tmp/state.json\"}]",
                  "\"file\" must be a relative path inside the output folder"},
        ParseCase{"OutputInsideThenUp", "[{\"step\": \"dump\", \"file\": \"a/../../b.json\"}]",
                  "\"file\" must be a relative path inside the output folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bad step does not stop the parsing: steps 1 and 3 are broken and step 2 is fine, so there are
// two messages in script order, and the valid step still counts in the numbering.
TEST(ScriptParse, EveryBrokenStepIsReportedAtOnce) {
  World world;
  AutomationRunner runner(world);
  EXPECT_FALSE(runner.LoadText(R"([{"step": "waitFrames"}, {"step": "log", "message": "ok"}, {"step": "tap"}])"));
  ASSERT_EQ(runner.Errors().size(), 2u);
  EXPECT_NE(runner.Errors()[0].find("step 1 (waitFrames): missing \"frames\""), std::string::npos);
  EXPECT_NE(runner.Errors()[1].find("step 3 (tap): missing \"at\""), std::string::npos);
}

// A folder or a device is refused before anything is read: /dev/zero would otherwise grow without end.
TEST(ScriptParse, OnlyRegularFilesOfBoundedSizeAreRead) {
  World world;
  AutomationRunner runner(world);
  EXPECT_FALSE(runner.LoadFile("/dev/zero"));
  ASSERT_EQ(runner.Errors().size(), 1u);
  EXPECT_EQ(runner.Errors()[0], "/dev/zero: cannot read the script (not a regular file)");
  EXPECT_FALSE(runner.LoadFile("/tmp"));
  // The first message is now about /tmp and no longer about /dev/zero: a load replaces the errors
  // of the load before it.
  EXPECT_EQ(runner.Errors()[0], "/tmp: cannot read the script (a folder, not a file)");
  const auto big = std::filesystem::temp_directory_path() / "vantora-big-script.json";
  {
    // The block ends the stream's life, so the whole file is written out before LoadFile looks at
    // it.
    std::ofstream out(big, std::ios::binary);
    // 4 << 20 is 4194304 spaces; with one more and the two brackets the file has 4194307 bytes.
    // The text is a valid empty array, so nothing but its size can be the cause of the refusal.
    out << "[" << std::string((size_t{4} << 20) + 1, ' ') << "]";
  }
  EXPECT_FALSE(runner.LoadFile(big));
  EXPECT_NE(runner.Errors()[0].find("larger than the limit"), std::string::npos) << runner.Errors()[0];
  std::filesystem::remove(big);
}

// The message is compared whole: for a path that does not exist it ends after "cannot read the
// script", with no reason in brackets as for a folder or a device.
TEST(ScriptParse, MissingFileIsNamed) {
  World world;
  AutomationRunner runner(world);
  EXPECT_FALSE(runner.LoadFile("/nonexistent/dir/script.json"));
  ASSERT_EQ(runner.Errors().size(), 1u);
  EXPECT_EQ(runner.Errors()[0], "/nonexistent/dir/script.json: cannot read the script");
}

// Switches its object's child "Panel" on after `delay` frames.
class Opener : public Component {
 public:
  // Counted down before the test against 0, so a delay of 5 opens the panel in the fifth update.
  // The default 0 goes to -1 in the first update and so does not open anything.
  int delay = 0;
  float progress = 0;
  REFLECT(Opener, delay, progress)
  void OnUpdate() override {
    // A quarter is exact in binary, so scripts can compare the sum with ==: two updates give 0.5
    // and five give 1.25.
    progress += 0.25f;
    // The child must exist by the time the delay runs out, since the result of Find is used at
    // once. Tests without a "Panel" set a delay of 100 and end long before that.
    if (--delay == 0) GetTransform().Find("Panel")->Owner().SetActive(true);
  }
};

// Counts the three pointer callbacks separately, so a test can tell a press that was held for
// several frames from a short tap, and a release over the object from one elsewhere.
class Clicks : public Component, public IPointerPressHandler, public IPointerHoldHandler, public IPointerClickHandler {
 public:
  int presses = 0, holds = 0, clicks = 0;
  REFLECT(Clicks, presses, holds, clicks)
  void OnPointerPressed(PointerEventData&) override { ++presses; }
  void OnPointerHeld(PointerEventData&) override { ++holds; }
  void OnPointerClick(PointerEventData&) override {
    ++clicks;
    // This line is what a waitUntil step with a "log" condition looks for; for the button "Play"
    // it reads "clicked Play".
    Log::Info("clicked " + Name());
  }
};

// A world with pointer input seen through a camera looking along +Z: pixel = world * 100.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& input = world.AddSystem<PointerInput>();
    // Pixel (200, 300) gives a ray from (2, 3, -10) along +Z, which meets what stands at x 2, y 3.
    input.AddRaycaster(std::make_unique<PhysicsRaycaster>([](World&, const Vec2& px) {
      return std::optional<Ray>(Ray{{px.x / 100.f, px.y / 100.f, -10.f}, {0, 0, 1}});
    }));
    // The inverse of the ray above: world (2, 3, 0) becomes pixel (200, 300) with depth 10, its
    // distance from the ray's start. The two must keep matching, or a tap on an object given by
    // its path would land beside it.
    runner.Context().worldToScreen = [](World&, const Vec3& p) {
      return std::optional<Vec3>(Vec3{p.x * 100.f, p.y * 100.f, p.z + 10.f});
    };
    runner.Context().outputDir = dir;
    // Clears what an aborted run may have left, so files found later were written by this test.
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Runs until the script ends; returns the number of frames the world stepped.
  int Run(const std::string& script, int maxFrames = 2000) {
    // EXPECT and not ASSERT, because ASSERT_TRUE can only be used in a function that returns void.
    // After a failed load Tick() returns false, so the loop is skipped and the result is 0.
    EXPECT_TRUE(runner.LoadText(script)) << (runner.Errors().empty() ? "" : runner.Errors()[0]);
    int frames = 0;
    // Tick() comes before Step(), so input fed by the script is there when the frame reads it. The
    // Tick() that ends the script returns false and no frame follows it, which is why a script can
    // finish with fewer frames than ticks. The limit keeps a script that does not end from hanging
    // the test.
    while (runner.Tick() && frames < maxFrames) {
      world.Step(1.f / 60.f);
      ++frames;
    }
    return frames;
  }
  // The collider gives the raycaster something to hit. Its default size is 1, so an unscaled
  // button is 100 pixels wide.
  GameObject* Button(const char* name, Vec3 at) {
    GameObject* o = world.CreateObject(name);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Clicks>();
    o->GetTransform().SetPosition(at);
    return o;
  }

  // Must stay above the runner, which is built from a reference to it: members are made in this
  // order and destroyed in reverse.
  World world;
  ScopedLogCapture cap;
  AutomationRunner runner{world};
  // One folder per test: the suite's tests may run in parallel processes.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (std::string("vantora-automation-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The fifth update takes the delay from 1 to 0 and opens the panel, with progress at 5 * 0.25 =
// 1.25. The sixth Tick() sees it active, passes the field check and quits, all before another
// frame could raise progress to 1.5.
TEST_F(RunnerTest, WaitUntilSeesTheObjectBecomeActive) {
  GameObject* root = world.CreateObject("Root");
  root->AddComponent<Opener>()->delay = 5;
  world.CreateObject("Panel", &root->GetTransform())->SetActive(false);
  const int frames = Run(R"([
    {"step": "assert", "inactive": "Root/Panel"},
    {"step": "waitUntil", "active": "Root/Panel", "timeout": 1},
    {"step": "assert", "field": {"object": "Root", "component": "Opener", "field": "progress", "equals": 1.25}},
    {"step": "quit", "code": 3}])");
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
  EXPECT_EQ(runner.ExitCode(), 3);
  EXPECT_EQ(frames, 5) << "the wait ends in the frame after the one that opened the panel";
}

// The "quit" after the wait is not reached, so the exit code 1 comes from the failure itself.
TEST_F(RunnerTest, WaitUntilTimesOutWithAClearMessage) {
  world.CreateObject("Panel")->SetActive(false);
  const int frames = Run(R"([{"step": "waitUntil", "active": "Panel", "timeout": 0.5}, {"step": "quit"}])");
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Failed);
  EXPECT_EQ(runner.ExitCode(), 1);
  EXPECT_EQ(runner.FailureMessage(),
            "script: step 1 (waitUntil): timed out after 0.5 s waiting until object \"Panel\" is active "
            "(it is inactive)");
  EXPECT_TRUE(cap->Contains("automation: script: step 1 (waitUntil): timed out", LogLevel::Error));
  // 0.5 s * 60 is 30 frames. The margin of one is for rounding: 1/60 is not exact in a float, so
  // the added time can reach 0.5 a frame early or late.
  EXPECT_NEAR(frames, 30, 1) << "half a second of game time at 60 frames per second";
}

// Two frames bring progress to 2 * 0.25 = 0.5. The message gives the script's own text first, then
// the condition, then the value found, so the log alone is enough to see what went wrong.
TEST_F(RunnerTest, AssertFailureNamesWhatWasSeen) {
  GameObject* root = world.CreateObject("Root");
  root->AddComponent<Opener>()->delay = 100;
  Run(R"([{"step": "waitFrames", "frames": 2},
          {"step": "assert", "message": "opener runs",
           "field": {"object": "Root", "component": "Opener", "field": "progress", "equals": 3}}])");
  EXPECT_EQ(runner.FailureMessage(),
            "script: step 2 (assert): assertion failed: opener runs: expected Root Opener.progress == 3, "
            "but the field is 0.5");
}

// The path is turned into a pixel by worldToScreen: "Play" at (2, 3) is tapped at (200, 300), well
// away from "Far" at (100, 100). The tap by fraction at the end must leave the counts of "Play" at
// 1.
TEST_F(RunnerTest, TapOnAnObjectByPathClicksIt) {
  Button("Far", {1, 1, 5});
  GameObject* play = Button("Play", {2, 3, 0});
  Run(R"([{"step": "tap", "object": "Play"},
          {"step": "waitUntil", "log": "clicked Play", "timeout": 1},
          {"step": "tap", "at": {"fraction": [0.5, 0.5]}}])");
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
  auto* clicks = play->GetComponent<Clicks>();
  EXPECT_EQ(clicks->presses, 1);
  EXPECT_EQ(clicks->holds, 1) << "a tap is one press frame, released on the next";
  EXPECT_EQ(clicks->clicks, 1);
}

// Without a host the key, controller and touch steps feed the world's own input systems.
TEST_F(RunnerTest, KeysControllerAndTouchReachTheWorldsInput) {
  auto& keys = world.AddSystem<KeyInput>();
  auto& pad = world.AddSystem<GamepadInput>();
  // Stands at pixel (100, 100), where the touch step taps.
  GameObject* b = Button("B", {1, 1, 0});
  std::vector<int> keyFrames, buttonFrames, stickFrames;
  ASSERT_TRUE(runner.LoadText(R"([
    {"step": "key", "key": "left", "hold": 3},
    {"step": "gamepad", "button": "start", "frames": 2},
    {"step": "gamepad", "axis": "lefty", "value": -1, "frames": 4},
    {"step": "touch", "at": [100, 100]},
    {"step": "waitFrames", "frames": 2}
  ])"));
  // Run() is not used here because the inputs have to be read after each single frame.
  for (int frame = 0; runner.Tick() && frame < 100; ++frame) {
    world.Step(1.f / 60.f);
    if (keys.IsHeld(Key::Left)) keyFrames.push_back(frame);
    if (pad.IsHeld(GamepadButton::Start)) buttonFrames.push_back(frame);
    // The script's -1 keeps its sign on the way to the stick; the threshold leaves room for a
    // value slightly short of full tilt.
    if (pad.LeftStick().y < -0.99f) stickFrames.push_back(frame);
  }
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
  // A free frame separates the holds: the key is down in frames 0 to 2 and up in 3, the button is
  // down in 4 and 5 and up in 6, and the stick is tilted from 7 to 10.
  EXPECT_EQ(keyFrames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(buttonFrames, (std::vector<int>{4, 5}));
  EXPECT_EQ(stickFrames, (std::vector<int>{7, 8, 9, 10}));
  EXPECT_EQ(b->GetComponent<Clicks>()->clicks, 1) << "a finger's tap is a click";
}

// The path lookup does find the switched-off object, so the message can say that it is inactive
// and not that it is missing. The step fails instead of tapping the empty spot.
TEST_F(RunnerTest, TapOnAMissingOrHiddenObjectFails) {
  Button("Hidden", {2, 2, 0})->SetActive(false);
  Run(R"([{"step": "tap", "object": "Hidden"}])");
  EXPECT_EQ(runner.FailureMessage(),
            "script: step 1 (tap): cannot tap object \"Hidden\": object \"Hidden\" is inactive");
}

TEST_F(RunnerTest, DragHoldsEveryFrameAndEndsAtTheTarget) {
  GameObject* b = Button("B", {2, 2, 0});
  // Four times the unit box is 400 pixels wide, so the target, 100 pixels to the right of the
  // start, is still over the button. Otherwise the release would miss it and no click would be
  // counted.
  b->GetTransform().SetLocalScale({4, 4, 1});
  Run(R"([{"step": "drag", "from": [200, 200], "to": [300, 250], "frames": 6}, {"step": "waitFrames", "frames": 1}])");
  auto* clicks = b->GetComponent<Clicks>();
  EXPECT_EQ(clicks->presses, 1);
  EXPECT_EQ(clicks->holds, 7) << "the press frame and six moves";
  EXPECT_EQ(clicks->clicks, 1) << "released over the same object";
  EXPECT_EQ(world.GetSystem<PointerInput>()->Position(), Vec2(300, 250));
  EXPECT_FALSE(world.GetSystem<PointerInput>()->IsPressed());
}

// The first wait is met by a line logged before the wait began. The second asks for the same text,
// but that line is used up and no new one comes, so it runs into its timeout of 0.1 s.
TEST_F(RunnerTest, EachLogConditionConsumesItsLine) {
  Run(R"([{"step": "log", "message": "ding"},
          {"step": "waitUntil", "log": "ding", "timeout": 1},
          {"step": "waitUntil", "log": "ding", "timeout": 0.1}])");
  EXPECT_EQ(runner.GetState(), AutomationRunner::State::Failed);
  EXPECT_NE(runner.FailureMessage().find("step 3 (waitUntil): timed out"), std::string::npos)
      << runner.FailureMessage();
}

// 0.25 s at 60 frames per second is 15 frames, and the following wait adds its 3 without losing or
// sharing a frame.
TEST_F(RunnerTest, WaitSecondsCountsGameTime) {
  const int frames = Run(R"([{"step": "waitSeconds", "seconds": 0.25}, {"step": "waitFrames", "frames": 3}])");
  EXPECT_EQ(frames, 15 + 3);
}

TEST_F(RunnerTest, DumpWritesTheTreeAndChosenFields) {
  GameObject* root = world.CreateObject("Root");
  root->GetTransform().SetPosition({1, 2, 3});
  // The dump writes Euler angles, so this rotation has to come back from the quaternion as 0, 90,
  // 0.
  root->GetTransform().SetLocalRotation(EulerToQuat({0, 90, 0}));
  root->AddComponent<Opener>()->delay = 100;
  GameObject* child = Button("Child", {0, 0, 0});
  child->GetTransform().SetParent(&root->GetTransform(), false);
  child->SetActive(false);
  Run(R"([{"step": "dump", "file": "s.json", "components": ["Opener", "BoxCollider"]}])");
  ASSERT_EQ(runner.GetState(), AutomationRunner::State::Finished) << runner.FailureMessage();
  std::ifstream in(dir / "s.json");
  const Json j = Json::parse(in);
  // The list holds roots only; the child is found under its parent's "children", and it is dumped
  // although it is inactive.
  ASSERT_EQ(j["objects"].size(), 1u);
  const Json& r = j["objects"][0];
  EXPECT_EQ(r["name"], "Root");
  EXPECT_EQ(r["position"], Json::parse("[1, 2, 3]"));
  EXPECT_EQ(r["euler"], Json::parse("[0, 90, 0]"));
  EXPECT_EQ(r["fields"]["Opener"]["delay"], 100);
  const Json& c = r["children"][0];
  EXPECT_EQ(c["name"], "Child");
  EXPECT_EQ(c["active"], false);
  // Names all components on the object, whether asked for or not; the step's "components" key
  // limits only the field values.
  EXPECT_EQ(c["components"], Json::parse(R"(["BoxCollider", "Clicks"])"));
  EXPECT_EQ(c["fields"]["BoxCollider"]["size"], Json::parse("[1, 1, 1]"));
  EXPECT_FALSE(c["fields"].contains("Clicks")) << "only the types asked for";
  EXPECT_TRUE(cap->Contains("automation: state " + (dir / "s.json").string(), LogLevel::Info));
}

// The fixture leaves the screenshot hook unset, which stands for a run without a renderer. The
// step then fails with a message and is not skipped.
TEST_F(RunnerTest, ScreenshotWithoutARendererFails) {
  Run(R"([{"step": "screenshot", "file": "a.png"}])");
  EXPECT_EQ(runner.FailureMessage(),
            "script: step 1 (screenshot): screenshots are not available in this run (no renderer)");
}

TEST_F(RunnerTest, ScreenshotGoesThroughTheHookIntoTheOutputFolder) {
  std::vector<std::filesystem::path> shots;
  // Gets the full path and reports success. It writes nothing, so the folder "sub" checked below
  // must have been made before the hook was called.
  runner.Context().screenshot = [&](const std::filesystem::path& p) {
    shots.push_back(p);
    return true;
  };
  // Without a "file" the name is numbered, and the first one is shot-001.png.
  Run(R"([{"step": "screenshot"}, {"step": "screenshot", "file": "sub/b.png"}])");
  EXPECT_EQ(shots, (std::vector<std::filesystem::path>{dir / "shot-001.png", dir / "sub/b.png"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

// The game adds steps of its own; they parse their keys like the built-in ones.
TEST_F(RunnerTest, RegisteredStepRunsAndItsKeysAreChecked) {
  struct Count : AutomationStep {
    int* counter;
    int times;
    StepResult Tick(AutomationContext&) override {
      // Counts first and compares after: with times at 4, ticks 1 to 3 return Running and tick 4
      // returns Done. That tick ends the script, so the counter is 4 but only 3 frames were
      // stepped.
      return ++*counter >= times ? StepResult::Done() : StepResult::Running();
    }
  };
  // Kept outside the step because the runner takes ownership of the step, and the test still reads
  // the count after the script has ended.
  int counter = 0;
  // Must come before LoadText, which calls this function while it parses. No list of keys is
  // registered; the factory asks for "times", and the leftover "tims" is reported as unknown.
  runner.RegisterStep("count", [&](StepArgs& a) -> std::unique_ptr<AutomationStep> {
    auto s = std::make_unique<Count>();
    s->counter = &counter;
    s->times = a.Count("times", 1);
    return s;
  });
  EXPECT_FALSE(runner.LoadText(R"([{"step": "count", "tims": 2}])"));
  EXPECT_NE(runner.Errors()[0].find("step 1 (count): unknown key \"tims\""), std::string::npos);
  // The same runner is used again, so a failed load does not keep a good script from being loaded
  // and run.
  const int frames = Run(R"([{"step": "count", "times": 4}])");
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace engine
