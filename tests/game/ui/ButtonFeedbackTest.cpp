// Button feedback through the real pointer: press and release timings, leaving while held, a drag that is no
// click; the cover's fades; the canvas-group fades.
#include "engine/audio/AudioSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "game/audio/ButtonClickSound.h"
#include "game/audio/SoundManager.h"
#include "game/ui/motion/ButtonAnimation.h"
#include "game/ui/motion/DontClickOnDrag.h"
#include "game/ui/motion/NeedClickButton.h"
#include "game/ui/motion/Rotate.h"
#include "game/ui/motion/TweeningExt.h"
#include "tests/game/ui/PanelWorld.h"

namespace vantora_ui_test {
namespace {

// An empty component. The tests use it as an object to run routines on, and as something whose
// enabled flag can be watched.
class RoutineHost : public engine::Component {
  REFLECT(RoutineHost)
};

// One button in the middle of the canvas with the press animation on it. Extra behaviours such as
// the drag guard or the click sound are added by the tests that need them, so the plain button's
// timing is tested alone.
class ButtonFeedbackTest : public PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    engine::GameObject* o = world.CreateObject("Button", &canvas->GetTransform());
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({480, 150});
    o->AddComponent<engine::UIImage>();
    button = o->AddComponent<engine::Button>();
    button->onClick.Add([this] { ++clicks; });
    anim = o->AddComponent<ButtonAnimation>();
    Step();
  }
  // Reads x only, which is enough to follow the press animation's progress.
  float Scale() const { return button->GetTransform().LocalScale().x; }
  // The button's centre in screen pixels (1080x1920 at the reference size: the screen's centre).
  engine::Vec2 Centre() const { return {540, 960}; }

  engine::Button* button = nullptr;
  ButtonAnimation* anim = nullptr;
  int clicks = 0;
};

TEST_F(ButtonFeedbackTest, PressShrinksInPointTwoAndReleaseOvershootsThenRests) {
  // The press runs for 0.2 s in two halves, so the first check catches the scale between 1 and
  // 0.95 and the second finds it at rest on 0.95.
  input->PushDown(Centre());
  StepSeconds(0.1f);
  EXPECT_LT(Scale(), 1.f);
  EXPECT_GT(Scale(), 0.95f);
  StepSeconds(0.1f);
  EXPECT_NEAR(Scale(), 0.95f, 1e-5f) << "down to 95 % in 0.2 s";
  EXPECT_TRUE(anim->IsDown());

  input->PushUp(Centre());
  Step();
  EXPECT_EQ(clicks, 1);
  // The step that delivered the release has already used one kDt of the rise. Taking it off lands
  // the check at 0.18 s, the peak; a full 0.18 s would already be on the way down.
  StepSeconds(0.18f - PanelWorld::kDt);
  EXPECT_NEAR(Scale(), 1.03f, 2e-3f) << "up to 103 % in 0.18 s";
  StepSeconds(0.12f);
  EXPECT_NEAR(Scale(), 1.f, 1e-5f) << "back to rest 0.12 s later";
  EXPECT_FALSE(anim->IsTweeningInProgress());
}

TEST_F(ButtonFeedbackTest, WithoutScaleUpTheButtonStaysPressedAfterRelease) {
  // With the flag off the release has no rise to play. The 0.4 s wait below is longer than the
  // whole 0.3 s release sequence, so a scale still at 0.95 means that nothing ran.
  anim->isScaleUp = false;
  input->PushDown(Centre());
  StepSeconds(0.25f);
  input->PushUp(Centre());
  StepSeconds(0.4f);
  EXPECT_NEAR(Scale(), 0.95f, 1e-5f);
}

TEST_F(ButtonFeedbackTest, LeavingWhileHeldReturnsInPointOneAndTheLaterReleasePlaysNothing) {
  input->PushDown(Centre());
  StepSeconds(0.2f);
  // The exit of a held pointer that is not dragging (a finger sliding off without passing the threshold).
  engine::PointerEventData exit;
  // The exit is handed straight to the component, because moving the pointer would start a drag
  // and test another path. The pressed flag marks the pointer as still held.
  exit.isPressed = true;
  anim->OnPointerExit(exit);
  StepSeconds(0.1f);
  EXPECT_NEAR(Scale(), 1.f, 1e-5f);
  EXPECT_FALSE(anim->IsDown());
  input->PushUp(Centre());
  // The press ended with the exit, so this release must leave the scale alone. Checking after 0.3
  // s gives a wrongly started overshoot time to run, though only the resting scale is compared.
  StepSeconds(0.3f);
  EXPECT_NEAR(Scale(), 1.f, 1e-5f) << "no release sequence once the press ended";
}

TEST_F(ButtonFeedbackTest, ADragStartedOnTheButtonSpringsItBackAndIsNoClick) {
  button->GetGameObject().AddComponent<DontClickOnDrag>();
  // Control: a tap clicks.
  input->PushDown(Centre());
  Step();
  input->PushUp(Centre());
  StepSeconds(0.4f);
  ASSERT_EQ(clicks, 1);

  // The second press is held until fully shrunk, so any scale above 0.95 after the moves can only
  // come from the spring back.
  input->PushDown(Centre());
  StepSeconds(0.2f);
  ASSERT_NEAR(Scale(), 0.95f, 1e-5f);
  // Six moves reach 60 pixels to the right. The button is 480 wide, 240 to each side of its
  // centre, so the pointer is still over it at the release and only the drag can be what stops the
  // click.
  for (int i = 1; i <= 6; ++i) {
    input->PushMove(Centre() + engine::Vec2(10.f * i, 0));
    Step();
  }
  EXPECT_FALSE(anim->IsDown()) << "sprung back as soon as the drag began";
  EXPECT_GT(Scale(), 0.95f);
  input->PushUp(Centre());
  StepSeconds(0.4f);
  EXPECT_EQ(clicks, 1) << "releasing over the button after a drag does not click";
  EXPECT_NEAR(Scale(), 1.f, 1e-5f);
}

// Uses the plain world instead of the button fixture, whose own button sits at the same screen
// centre and could take the press meant for the row.
TEST_F(PanelWorld, ADragOnAButtonInAListScrollsTheListAndIsNoClick) {
  engine::GameObject* view = world.CreateObject("List", &canvas->GetTransform());
  view->AddComponent<engine::RectTransform>()->SetSizeDelta({800, 800});
  view->AddComponent<engine::UIImage>();
  engine::GameObject* contentObject = world.CreateObject("Content", &view->GetTransform());
  auto* content = contentObject->AddComponent<engine::RectTransform>();
  // The content is 2400 high in a view of 800, which leaves 1600 units to scroll, far more than
  // the 200 pixel drag below.
  content->SetSizeDelta({800, 2400});
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->content = content;
  engine::GameObject* b = world.CreateObject("Row", &contentObject->GetTransform());
  b->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 600});
  b->AddComponent<engine::UIImage>();
  int clicks = 0;
  b->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  b->AddComponent<ButtonAnimation>();
  b->AddComponent<DontClickOnDrag>();
  Step();
  // Taken after a step, so that any placing done by the list on its first frame is not counted as
  // scrolling.
  const engine::Vec2 start = content->anchoredPosition;
  input->PushDown({540, 960});
  Step();
  for (int i = 1; i <= 10; ++i) {
    input->PushMove({540, 960.f + 20.f * i});
    Step();
  }
  input->PushUp({540, 1160});
  Step();
  EXPECT_EQ(clicks, 0);
  // The pointer went up 200 pixels. Asking for more than 50 leaves room for the part of the drag
  // used up before it counts as one, and for smoothing.
  EXPECT_GT(content->anchoredPosition.y, start.y + 50.f) << "the list took the drag";
}

TEST_F(ButtonFeedbackTest, AttentionLoopPausesWhileHeldAndResumesAfterTheRelease) {
  // The attention loop is only switched on and off through its enabled flag, so an empty component
  // serves for it and no animation has to play.
  auto* loop = button->GetGameObject().AddComponent<RoutineHost>();
  auto* attention = button->GetGameObject().AddComponent<NeedClickButton>();
  attention->ButtonAnimator = loop;
  attention->ButtonAnimation = anim;
  attention->TurnOn();
  Step();
  input->PushDown(Centre());
  Step();
  EXPECT_FALSE(loop->IsEnabled()) << "still while held";
  input->PushUp(Centre());
  Step();
  // One step plus 0.28 s after the release is still short of 0.3 s, and 0.04 s more goes past it.
  // The two checks together hold the resume to that moment.
  StepSeconds(0.28f);
  EXPECT_FALSE(loop->IsEnabled()) << "waits for the 0.3 s release";
  StepSeconds(0.04f);
  EXPECT_TRUE(loop->IsEnabled());

  // Off for good: a pending re-enable is dropped too.
  input->PushDown(Centre());
  Step();
  input->PushUp(Centre());
  Step();
  // Called one step after the release, while the delayed resume is still waiting. The 0.5 s below
  // outlasts its 0.3 s, so a resume that was not dropped would show.
  attention->TurnOffForever();
  StepSeconds(0.5f);
  EXPECT_FALSE(loop->IsEnabled());
}

TEST_F(ButtonFeedbackTest, ClickSoundPlaysOnARealClickOnly) {
  // The null device lets clips play without sound hardware. The system is added before the sound
  // manager, whose source is what the test listens to.
  world.AddSystem<engine::AudioSystem>(engine::AudioSystem::DeviceChoice::Null);
  SoundClipSet clips;
  // The clip holds 44100 samples, long enough to be still playing when the check looks one step
  // after the click.
  clips.families[SoundType::BTN_CLICK].push_back(
      engine::AudioClip::FromSamples("click", std::vector<float>(44100, 0.5f), 1));
  SoundManager* sound = SoundManager::CreateInScene(world, clips);
  button->GetGameObject().AddComponent<ButtonClickSound>();
  button->GetGameObject().AddComponent<DontClickOnDrag>();
  Step();
  // Gives the name of the clip now playing on the interface source, or an empty string when there
  // is none, so both cases compare as plain strings.
  auto heard = [&] {
    const engine::AudioClip* c = sound->UISource->PlayingClip();
    return c ? c->name : std::string();
  };
  // A drag is no click, so no sound.
  input->PushDown(Centre());
  Step();
  // Four moves of 15 pixels end 60 pixels away, still over the button, so the silence comes from
  // the drag and not from a release outside.
  for (int i = 1; i <= 4; ++i) {
    input->PushMove(Centre() + engine::Vec2(15.f * i, 0));
    Step();
  }
  input->PushUp(Centre());
  Step();
  EXPECT_EQ(heard(), "");
  input->PushDown(Centre());
  Step();
  input->PushUp(Centre());
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(heard(), "click");
}

// The routines run on an object of their own because hiding deactivates the cover's object, and
// the fade should not depend on the object that it switches off.
TEST_F(PanelWorld, CoverFadesInHalfASecondWithoutSettingsAndSkipsWhatIsDone) {
  auto* runner = world.CreateObject("Runner")->AddComponent<RoutineHost>();
  engine::RoutineHandle show = runner->StartRoutine(loader->Show());
  EXPECT_TRUE(loader->GetGameObject().ActiveSelf());
  // The fade is due at 0.5 s: at 0.45 s it still runs, at 0.51 s its handle reports the end.
  StepSeconds(0.45f);
  EXPECT_TRUE(show.IsRunning());
  EXPECT_LT(coverImage->Alpha(), 1.f);
  StepSeconds(0.06f);
  EXPECT_FALSE(show.IsRunning());
  EXPECT_EQ(loader->timeToShowHide, 0.5f);
  Step();
  EXPECT_EQ(coverImage->Alpha(), 1.f);

  // Already opaque: no wait, only moved in front of what was added meanwhile.
  world.CreateObject("Later", &canvas->GetTransform())->AddComponent<engine::RectTransform>();
  // No step lies between the start and the check, so the routine must have finished within the
  // call that started it.
  show = runner->StartRoutine(loader->Show());
  EXPECT_FALSE(show.IsRunning());
  engine::Transform& root = canvas->GetTransform();
  // Later siblings are drawn over earlier ones, so the last child of the canvas is the one in
  // front.
  EXPECT_EQ(&root.Child(root.ChildCount() - 1)->Owner(), &loader->GetGameObject());

  engine::RoutineHandle hide = runner->StartRoutine(loader->Hide());
  StepSeconds(0.52f);
  EXPECT_FALSE(hide.IsRunning());
  EXPECT_FALSE(loader->GetGameObject().ActiveSelf());
  // Already clear: deactivated at once.
  loader->GetGameObject().SetActive(true);
  // The object is active but already transparent, so the only work left for the hide is to
  // deactivate it, again without a step.
  coverImage->SetAlpha(0.f);
  hide = runner->StartRoutine(loader->Hide());
  EXPECT_FALSE(hide.IsRunning());
  EXPECT_FALSE(loader->GetGameObject().ActiveSelf());
}

TEST_F(PanelWorld, FadedInGroupTakesThePointerOnlyOnceTheFadeEnds) {
  auto* group = world.CreateObject("Group", &canvas->GetTransform())->AddComponent<engine::CanvasGroup>();
  // The second argument asks for the end state at once: alpha and pointer blocking are both
  // checked with no step between.
  TweeningExt::FadeOut(*group, true);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 0.f);
  TweeningExt::FadeIn(*group, false);
  // The fade takes 1 s. At 0.95 s the group is nearly opaque yet still lets the pointer through;
  // at 1.05 s it is full and blocks.
  StepSeconds(0.95f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_LT(group->alpha, 1.f);
  StepSeconds(0.1f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 1.f);

  TweeningExt::FadeOut(*group, false);
  EXPECT_FALSE(group->blocksRaycasts) << "stops taking the pointer at once";
  StepSeconds(1.05f);
  EXPECT_EQ(group->alpha, 0.f);

  auto* image = world.CreateObject("Image", &canvas->GetTransform())->AddComponent<engine::UIImage>();
  image->color = {0.2f, 0.4f, 0.6f, 1.f};
  // For images the last flag picks the target: true ends at alpha 0, false at alpha 1. The second
  // call therefore brings the image back despite its name. Red, green and blue must come through
  // both unchanged.
  TweeningExt::FadeOut(*image, true, true);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.f}));
  TweeningExt::FadeOut(*image, false, false);
  StepSeconds(1.05f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));
}

TEST_F(PanelWorld, RotateTurnsItsObjectByAngleEverySecond) {
  auto* spin = world.CreateObject("Spinner")->AddComponent<Rotate>();
  EXPECT_EQ(spin->Angle, engine::Vec3(0, 0, 10));
  StepSeconds(1.f);
  EXPECT_NEAR(spin->GetTransform().LocalEulerAngles().z, 10.f, 0.2f);
  spin->Angle = {0, 0, -120};
  StepSeconds(0.5f);
  // The turn goes on from about 10 degrees: half a second at -120 a second makes 10 - 60 = -50,
  // which the Euler angle reports as 310.
  EXPECT_NEAR(spin->GetTransform().LocalEulerAngles().z, 310.f, 1.f);
}

}  // namespace
}  // namespace vantora_ui_test
