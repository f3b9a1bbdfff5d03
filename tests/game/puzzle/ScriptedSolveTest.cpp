// Plays a puzzle from its appearance to the end of the solve through the scripted pointer: the automation
// step drags the real input, the pointer system delivers it to DragAndRotate, and the controller's own
// solution test recognises the solve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/AutomationRunner.h"
#include "engine/input/CameraScreenRay.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/puzzle/SolvePuzzleStep.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

// The fixture gives the puzzle's world a display, pointer input and a camera, because the scripted
// step plays through real input and does not call the puzzle directly.
class ScriptedSolveTest : public ::testing::Test {
 protected:
  // All of this is tied to the world currently in pw, so a test that replaces pw must call SetUp
  // again.
  void SetUp() override {
    engine::World& world = pw->world;
    world.AddSystem<engine::Display>();
    auto& input = world.AddSystem<engine::PointerInput>();
    input.AddRaycaster(std::make_unique<engine::PhysicsRaycaster>(&engine::MainCameraScreenRay));
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9.f;
    runner = std::make_unique<engine::AutomationRunner>(world);
    SolvePuzzleStep::Register(*runner);
  }

  static test::PuzzleConfiguration Config(uint16_t solutions, float messTime) {
    auto c = test::DefaultConfiguration();
    // Writing through the pointer is harmless to other tests because DefaultConfiguration makes
    // new records on each call.
    c.difficulties[0]->solutionCount = solutions;
    c.messTime = messTime;
    c.Scale = 8.5f;
    return c;
  }

  // Runs the script to its end; false when it failed.
  bool Play(const std::string& script, int maxFrames = 60 * 120) {
    // Errors is checked for being empty first, since its first element is read for the message.
    EXPECT_TRUE(runner->LoadText(script)) << (runner->Errors().empty() ? "" : runner->Errors()[0]);
    // The default limit of 7200 frames is 120 s of play. It keeps a script that does not finish
    // from looping forever; in that case the state is not Finished and the result is false.
    for (int i = 0; i < maxFrames; ++i) {
      // The runner ticks before the world steps, so input it produces is there for the same frame.
      if (!runner->Tick()) break;
      pw->world.Step(test::kFrame);
    }
    return runner->GetState() == engine::AutomationRunner::State::Finished;
  }

  // The three events go into one list so that a test can check their order as well as their
  // number.
  void Record(Shardgram* p) {
    p->EventOnPuzzleSolve.Add([this](const auto&, bool, uint8_t) { events.push_back("solve"); });
    p->EventOnPuzzleSolveEnd.Add([this](const auto&, bool, uint8_t) { events.push_back("end"); });
    p->DragAndRotate()->OnFirstDragEvent.Add([this] { events.push_back("first drag"); });
  }

  // The runner works on the world inside pw, so it is declared after pw and destroyed before it.
  std::unique_ptr<test::PuzzleWorld> pw = std::make_unique<test::PuzzleWorld>(Config(4, 3.f));
  std::unique_ptr<engine::AutomationRunner> runner;
  std::vector<std::string> events;
};

TEST_F(ScriptedSolveTest, DragsThroughTheMessToTheSolutionAndTheEnd) {
  Shardgram* p = pw->Create(0);
  Record(p);
  // The solve step finishes before the closing animation does. The 3 s of waiting let the end
  // event arrive.
  ASSERT_TRUE(Play(R"([{"step": "solvePuzzle", "timeout": 90}, {"step": "waitSeconds", "seconds": 3}])"))
      << runner->FailureMessage();
  EXPECT_EQ(events, (std::vector<std::string>{"first drag", "solve", "end"}));
  EXPECT_TRUE(p->IsSolved);
  EXPECT_LT(p->MessDeltaAngle, 5.f);
  const engine::Vec3 e = p->GetTransform().EulerAngles();
  // Euler angles may come back as 359.99 for a tiny negative turn. Wrapping gives -0.01, which the
  // tolerance accepts.
  EXPECT_NEAR(engine::WrapAngle180(e.x), 0.f, 0.01f);
  EXPECT_NEAR(engine::WrapAngle180(e.y), 0.f, 0.01f);
  EXPECT_NEAR(engine::WrapAngle180(e.z), 0.f, 0.01f);
  // After a solve the whole picture has replaced the pieces and dragging is off.
  EXPECT_TRUE(p->MeshEffectChanger->GetGameObject().ActiveSelf());
  EXPECT_FALSE(p->PuzzlePiecesParent->ActiveSelf());
  EXPECT_FALSE(p->DragAndRotate()->IsEnabled());
}

TEST_F(ScriptedSolveTest, SolvesThreeFoldPuzzlesAndTheHardDifficulty) {
  pw = std::make_unique<test::PuzzleWorld>(Config(3, 0.f));
  // The camera, input and runner from the first SetUp belong to the world just replaced, so they
  // are built again for the new one.
  SetUp();
  Shardgram* p = pw->Create(2);  // 30 s of mess
  Record(p);
  // The step may take 120 s and the wait adds 3 s, which is more than the default frame limit; 140
  // s leaves room for both.
  ASSERT_TRUE(Play(R"([{"step": "solvePuzzle", "timeout": 120}, {"step": "waitSeconds", "seconds": 3}])", 60 * 140))
      << runner->FailureMessage();
  EXPECT_EQ(events, (std::vector<std::string>{"first drag", "solve", "end"}));
  // The hard difficulty withholds the solution for 30 s, so the scene clock must have passed that.
  EXPECT_GE(pw->world.GetTime().TimeSinceSceneLoad(), 30.f);
}

TEST_F(ScriptedSolveTest, TimesOutWithAClearMessage) {
  Shardgram* p = pw->Create(2);  // the mess lasts longer than the step waits
  (void)p;
  // The step gives up after 5 s while the mess lasts 30 s, so it cannot succeed, however well it
  // drags. The message must name the step and the time waited.
  EXPECT_FALSE(Play(R"([{"step": "solvePuzzle", "timeout": 5}])"));
  EXPECT_NE(runner->FailureMessage().find("solvePuzzle: not solved after 5 s"), std::string::npos)
      << runner->FailureMessage();
}

}  // namespace
}  // namespace Vantora
