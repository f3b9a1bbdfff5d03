// The particle effects that switch themselves off, the wave push, the hint slider, and the puzzle's haptics.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibroController.h"
#include "game/core/Game.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/lumakit/ITextLabel.h"
#include "game/platform/FakeHaptics.h"
#include "game/platform/HapticsLayer.h"
#include "game/puzzle/ExclamationVFX.h"
#include "game/puzzle/Hint.h"
#include "game/puzzle/NewSolvedVFX.h"
#include "game/puzzle/VFXDisableAfterPlay.h"
#include "game/puzzle/WaveMeshEffect.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

using test::kFrame;

// An inactive effect object whose particle system runs for `duration` seconds.
template <class VFX>
VFX* MakeEffect(engine::World& world, float duration) {
  engine::GameObject* o = world.CreateObject("Effect");
  // Switched off before the components go on, so a test can tell from ActiveSelf that it was
  // PlayVFX that turned the object on.
  o->SetActive(false);
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->duration = duration;
  auto* vfx = o->AddComponent<VFX>();
  vfx->MainPS = ps;
  return vfx;
}

void Steps(engine::World& world, int n) {
  // Time moves only by these fixed steps of 1/60 s, so the frame counts in the tests convert
  // directly to seconds of effect time.
  for (int i = 0; i < n; ++i) world.Step(kFrame);
}

TEST(VFXDisableAfterPlayTest, PlaysOnceForItsParticleDurationThenSwitchesOff) {
  engine::World world;
  auto* vfx = MakeEffect<VFXDisableAfterPlay>(world, 0.5f);
  vfx->PlayVFX();
  EXPECT_TRUE(vfx->Owner()->ActiveSelf());
  Steps(world, 27);  // 0.45 s
  EXPECT_TRUE(vfx->Owner()->ActiveSelf());
  // This makes 33 frames, or 0.55 s, just past the 0.5 s duration.
  Steps(world, 6);
  EXPECT_FALSE(vfx->Owner()->ActiveSelf());
  // It may be played again, for another run.
  vfx->PlayVFX();
  // Ten frames are about 0.17 s into the second run. If the first run's 0.55 s still counted, the
  // object would already be off.
  Steps(world, 10);
  EXPECT_TRUE(vfx->Owner()->ActiveSelf());
}

TEST(VFXDisableAfterPlayTest, WithoutAParticleSystemItStaysOn) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Effect");
  auto* vfx = o->AddComponent<VFXDisableAfterPlay>();
  vfx->PlayVFX();
  // MainPS is left unset, so there is no duration to wait for; two seconds pass and nothing
  // switches the object off.
  Steps(world, 120);
  EXPECT_TRUE(o->ActiveSelf());
}

TEST(NewSolvedVFXTest, PlayingTwicePlaysOnce) {
  engine::World world;
  auto* vfx = MakeEffect<NewSolvedVFX>(world, 0.2f);
  EXPECT_FALSE(vfx->IsPlaying());
  vfx->PlayVFX(true);
  EXPECT_TRUE(vfx->IsPlaying());
  // 15 frames are 0.25 s, past the 0.2 s duration, so the first run has ended and switched the
  // object off.
  Steps(world, 15);
  EXPECT_FALSE(vfx->Owner()->ActiveSelf());
  vfx->PlayVFX(false);
  EXPECT_FALSE(vfx->Owner()->ActiveSelf());
  // IsPlaying acts as a latch: it stays true after the run has ended, and the second PlayVFX
  // leaves the object off.
  EXPECT_TRUE(vfx->IsPlaying());
}

class WaveMeshEffectTest : public ::testing::Test {
 protected:
  WaveMeshEffect* Place(const engine::Vec3& position) {
    engine::GameObject* o = world.CreateObject("Piece");
    o->GetTransform().SetPosition(position);
    auto* wave = o->AddComponent<WaveMeshEffect>();
    // The first frame replaces these with the fixed wave.
    wave->Init({3, 3}, 5.f, 1, 1, 100.f);
    return wave;
  }
  engine::World world;
};

TEST_F(WaveMeshEffectTest, FrontPassesOutwardThenPausesThenEasesBack) {
  // Half the wave range away: the front reaches it half way through the 0.15 s outward phase.
  WaveMeshEffect* wave = Place({0, 5, 7});
  engine::Transform& t = wave->Owner()->GetTransform();
  world.Step(kFrame);
  EXPECT_EQ(wave->Phase, 0);
  EXPECT_FLOAT_EQ(wave->Duration, 0.15f);
  // Init was given (3, 3), so the origin here shows that the fixed wave has taken over. From it
  // the distance is 5 out of a range of 10, the 0.5 used below; the z of 7 takes no part, since
  // the centre is a point in x and y.
  EXPECT_EQ(wave->Center, engine::Vec2(0, 0));
  EXPECT_EQ(wave->WaveRange, 10);
  EXPECT_EQ(wave->InitialPos, engine::Vec3(0, 5, 7));
  world.Step(kFrame);  // t = 1/60: 0.11 < 0.5, not reached yet
  EXPECT_FLOAT_EQ(t.Position().y, 5.f);
  Steps(world, 4);  // t = 5/60: 0.56, pushed by 2 units per second along +y
  // Only the last of the four frames pushes: at 4/60 s the front stands at 0.44, still short of
  // 0.5. The shift is therefore one frame's worth, 2/60 or about 0.033.
  EXPECT_NEAR(t.Position().y, 5.f + 2.f * kFrame * 1, 1e-4f);
  EXPECT_FLOAT_EQ(t.Position().z, 7.f);
  Steps(world, 5);  // past 0.15 s: the return phase begins with a pause
  EXPECT_EQ(wave->Phase, 1);
  // Kept to show that the next five frames are a pause: the piece neither moves on nor starts
  // back.
  const float pushed = t.Position().y;
  EXPECT_GT(pushed, 5.f);
  Steps(world, 5);
  EXPECT_FLOAT_EQ(t.Position().y, pushed);
  // Ten seconds let the ease back run out; the check allows a small remainder instead of asking
  // for exactly 5.
  Steps(world, 600);
  EXPECT_NEAR(t.Position().y, 5.f, 1e-3f);
}

TEST_F(WaveMeshEffectTest, ObjectBeyondTheRangeStaysPut) {
  WaveMeshEffect* wave = Place({12, 0, 0});
  // One second covers the whole 0.15 s outward phase. At 12 from the centre the piece lies past
  // the range of 10, so its position must stay exactly equal.
  Steps(world, 60);
  EXPECT_EQ(wave->Owner()->GetTransform().Position(), engine::Vec3(12, 0, 0));
}

// Holds the last value written, so a test can read what the hint set or plant a value beforehand
// and see whether it changes.
struct FakeSlider : IHintSlider {
  float GetValue() const override { return value; }
  void SetValue(float v) override { value = v; }
  float value = 0;
};

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = pw.world.CreateObject("Game")->AddComponent<Game>();
    game->SetEnabled(false);  // no start-up in these tests
    puzzle = pw.Create(0);
    game->CurrentShardgram = puzzle;
    // The appearance turns the root itself for about 2 s, so the pose below is set only once that
    // has ended.
    pw.Seconds(2.1f);
    pw.SetRootEuler({60, 60, 45});  // well away from a solution (four of them, 90 degrees apart)
    engine::GameObject* o = pw.world.CreateObject("HintSlider");
    // Kept inactive until the slider is assigned; each test opens the hint itself by activating
    // the object.
    o->SetActive(false);
    hint = o->AddComponent<Hint>();
    hint->HintSlider = slider;
  }
  test::PuzzleWorld pw;
  Game* game = nullptr;
  Shardgram* puzzle = nullptr;
  Hint* hint = nullptr;
  std::shared_ptr<FakeSlider> slider = std::make_shared<FakeSlider>();
};

TEST_F(HintTest, GlidesToTheProgressThenFollowsThePuzzle) {
  const float progress = puzzle->GetSolutionProgress();
  // The bounds leave the glide room to be caught part way, and keep its target apart from the 1
  // expected after the solving turn.
  ASSERT_GT(progress, 0.1f);
  ASSERT_LT(progress, 0.9f);
  hint->Owner()->SetActive(true);
  EXPECT_EQ(hint->Shardgram.Get(), puzzle);
  pw.Seconds(0.25f);
  EXPECT_GT(slider->value, 0.f);
  EXPECT_LT(slider->value, progress);
  EXPECT_FALSE(hint->IsInitialized);
  // 0.55 s after opening the glide is over: the slider sits on the progress itself and the flag is
  // set.
  pw.Seconds(0.3f);
  EXPECT_TRUE(hint->IsInitialized);
  EXPECT_FLOAT_EQ(slider->value, progress);

  // A roll of 90 is one of the four solutions, so progress becomes 1. Two frames suffice because
  // an initialised hint copies the progress without gliding.
  pw.SetRootEuler({0, 0, 90});
  pw.Steps(2);
  EXPECT_FLOAT_EQ(slider->value, 1.f);
}

TEST_F(HintTest, EveryOpeningGlidesAgain) {
  hint->Owner()->SetActive(true);
  pw.Seconds(0.6f);
  ASSERT_TRUE(hint->IsInitialized);
  hint->Owner()->SetActive(false);
  EXPECT_FALSE(hint->IsInitialized);
  // Back to zero, because the value left by the first glide would hide whether a second one takes
  // place.
  slider->value = 0;
  hint->Owner()->SetActive(true);
  pw.Steps(3);
  EXPECT_FALSE(hint->IsInitialized);
  EXPECT_LT(slider->value, puzzle->GetSolutionProgress());
  pw.Seconds(0.6f);
  EXPECT_TRUE(hint->IsInitialized);
}

TEST_F(HintTest, ClosedDuringTheGlideStaysUninitialised) {
  hint->Owner()->SetActive(true);
  pw.Seconds(0.2f);
  hint->Owner()->SetActive(false);
  // Longer than the rest of the glide, so a glide that ran on after closing would have set the
  // flag by now.
  pw.Seconds(0.6f);
  EXPECT_FALSE(hint->IsInitialized);
}

TEST_F(HintTest, NoCurrentPuzzleIsLoggedAndLeavesTheSliderAlone) {
  game->CurrentShardgram = nullptr;
  // Capturing begins before the object is activated, so a warning logged during activation is
  // caught as well.
  engine::ScopedLogCapture cap;
  slider->value = 0.3f;
  hint->Owner()->SetActive(true);
  pw.Seconds(0.6f);
  EXPECT_TRUE(cap->Contains("Hint: no current puzzle", engine::LogLevel::Warning));
  EXPECT_FLOAT_EQ(slider->value, 0.3f);
  EXPECT_FALSE(hint->IsInitialized);
}

// It is a component as well as a label, so it can sit on the effect's own object, and its text can
// be read directly.
class FakeLabel : public engine::Component, public Lumakit::ITextLabel {
 public:
  REFLECT(FakeLabel)
  std::string GetText() const override { return text; }
  void SetText(std::string t) override { text = std::move(t); }
  std::string text;
};

class ExclamationVFXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locale = world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
    engine::GameObject* o = world.CreateObject("Exclamation");
    // Inactive while it is put together, so the label is in place before the first enabling, which
    // is when a word is chosen.
    o->SetActive(false);
    label = o->AddComponent<FakeLabel>();
    vfx = o->AddComponent<ExclamationVFX>();
    vfx->Label = label;
  }
  // The words shown over many enablings.
  std::set<std::string> Shown(int times) {
    std::set<std::string> seen;
    for (int i = 0; i < times; ++i) {
      vfx->Owner()->SetActive(true);
      // Read without a world step in between: the word must already be set when SetActive returns.
      // The set then keeps each different word once.
      seen.insert(label->text);
      vfx->Owner()->SetActive(false);
    }
    return seen;
  }
  engine::World world;
  LocaleManager* locale = nullptr;
  FakeLabel* label = nullptr;
  ExclamationVFX* vfx = nullptr;
};

TEST_F(ExclamationVFXTest, OnlyTheFirstSixOfEightWordsAppear) {
  locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_UI_EXCLAMATION", "a,b,c,d,e,f,g,h"}};
  // If the six words are equally likely, the chance that 400 draws miss one is negligible. A draw
  // of g or h would add an entry and fail the comparison.
  EXPECT_EQ(Shown(400), (std::set<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(ExclamationVFXTest, ThreeWordsGiveIndicesZeroToTwo) {
  locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_UI_EXCLAMATION", "Wow,Super,Great"}};
  // With fewer than six words the list's own length is the limit; an index past 2 that showed any
  // other text would add a fourth entry.
  EXPECT_EQ(Shown(200), (std::set<std::string>{"Wow", "Super", "Great"}));
}

TEST_F(ExclamationVFXTest, WordsAreReadOnceForTheObjectsLife) {
  locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_UI_EXCLAMATION", "Wow"}};
  // This one enabling makes the effect read its words, so the dictionary swapped in afterwards has
  // no influence on the next five.
  Shown(1);
  locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_UI_EXCLAMATION", "Bravo"}};
  EXPECT_EQ(Shown(5), std::set<std::string>{"Wow"});
}

TEST(ExclamationVFXNoLocaleTest, WithoutALocaliserNothingShows) {
  engine::World world;
  engine::GameObject* o = world.CreateObject("Exclamation");
  o->SetActive(false);
  auto* label = o->AddComponent<FakeLabel>();
  auto* vfx = o->AddComponent<ExclamationVFX>();
  vfx->Label = label;
  // This world has no LocaleManager, so enabling finds no words and must leave the label's text
  // empty.
  o->SetActive(true);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(vfx->TextVariants.empty());
}

TEST(PuzzleHapticsTest, AppearanceTicksAlwaysAndTheSolveOnlyWithASoundManager) {
  struct Case {
    bool withSoundManager;
    // The total, including the appearance's tick: 1 means that the solve added none.
    int ticksAfterSolve;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.withSoundManager ? "with a SoundManager" : "without a SoundManager");
    test::PuzzleWorld pw;
    auto fake = std::make_unique<FakeHaptics>();
    // Ownership moves into the layer on the next line, so this plain pointer is kept for reading
    // the count while the world lives.
    FakeHaptics* haptics = fake.get();
    HapticsLayer::Install(pw.world, std::move(fake));
    if (c.withSoundManager) {
      ASSERT_NE(SoundManager::CreateInScene(pw.world, SoundClipSet{}), nullptr);
    }
    Shardgram* p = pw.Create(0);
    // An unpaid mess angle would hold back the solve.
    p->DisableMess();
    // 1.9 s and then 2.1 s lie on either side of the appearance's end at 2 s, which pins the tick
    // to that moment.
    pw.Seconds(1.9f);
    EXPECT_EQ(haptics->impacts, 0) << "nothing during the appearance";
    pw.Seconds(0.2f);
    EXPECT_EQ(haptics->impacts, 1) << "one tick as the appearance ends";
    pw.SetRootEuler({0, 0, 90});
    // Solutions are checked once a second, so 3 s leaves ample time for the solve and its tick.
    pw.Seconds(3.f);
    ASSERT_TRUE(p->IsSolved);
    EXPECT_EQ(haptics->impacts, c.ticksAfterSolve) << "the solve's tick goes with its sound";
  }
}

}  // namespace
}  // namespace Vantora
