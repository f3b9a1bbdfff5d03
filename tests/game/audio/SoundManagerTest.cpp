/*
 * Runs a SoundManager in a test world with an in-memory preference store and made-up clips, and
 * checks what it plays and stores. Clip names carry the family and index, so a test can tell from
 * Heard() which clip the effect source is playing. Most tests call Create(), step one frame so the
 * manager has started, act, and then read the sources, the store or the mixer's voice count.
 * Delays and looping are tested by stepping the world, not by waiting.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/math/Random.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/audio/ButtonClickSound.h"
#include "game/audio/PlaySoundOnEnable.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using engine::AudioClip;
using Vantora::SoundClipSet;
using Vantora::SoundManager;
using Vantora::SoundType;

// At 44100 samples a second the default clip lasts one second, long enough to be still playing
// when a test looks a few frames later.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 1) {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.5f), 1);
}

// Every family gets clips named "<family>_<index>"; the exclamations have six, as the game ships.
SoundClipSet Clips() {
  SoundClipSet set;
  const std::pair<SoundType, int> counts[] = {{SoundType::BTN_CLICK, 3},      {SoundType::PUZZLE_SUCCESS, 2},
                                              {SoundType::PUZZLE_CONNECT, 2}, {SoundType::GALLERY_CLICK, 3},
                                              {SoundType::ADD_TO_GALLERY, 2}, {SoundType::UI_EXCL_VOICE, 6}};
  // The number in the name is the enum value, so BTN_CLICK gives 0_0 to 0_2 and UI_EXCL_VOICE 6_0
  // to 6_5.
  for (const auto& [type, n] : counts)
    for (int i = 0; i < n; ++i)
      set.families[type].push_back(Clip(std::to_string(static_cast<int>(type)) + "_" + std::to_string(i)));
  set.music = Clip("music", 2);
  return set;
}

class SoundTest : public ::testing::Test {
 protected:
  // Stored switches must be in prefs before the manager is created, since it takes its state from
  // them at the start. An empty optional leaves the key unset, which is a different case from a
  // stored 0.
  explicit SoundTest(std::optional<int> sound = std::nullopt, std::optional<int> music = std::nullopt) {
    if (sound) prefs.SetInt(SoundManager::SOUND_VOLUME_KEY, *sound);
    if (music) prefs.SetInt(SoundManager::BG_MUSIC_VOLUME_KEY, *music);
    game = std::make_unique<vantora_test::GameTestWorld>(&prefs);
    game->world.AddSystem<engine::AudioSystem>(engine::AudioSystem::DeviceChoice::Null);
  }
  SoundManager* Create() {
    manager = SoundManager::CreateInScene(game->world, Clips());
    return manager;
  }
  // The name of what the effect source plays; "" when silent.
  std::string Heard() const {
    const AudioClip* c = manager->UISource->PlayingClip();
    return c ? c->name : "";
  }
  // Runs in steps of 0.01 s. Adding 0.5 before the cast rounds to the nearest step, so 0.3 s gives
  // 30 steps even if the float product falls just short.
  void Seconds(float s) { game->Steps(static_cast<int>(s * 100 + 0.5f), 0.01f); }

  // Declared before game so that it is destroyed after it: the world is given a pointer to this
  // store.
  engine::MemoryPrefStore prefs;
  std::unique_ptr<vantora_test::GameTestWorld> game;
  // Belongs to the world, so it dangles once game is reset or its owner object is destroyed, until
  // it is assigned again.
  SoundManager* manager = nullptr;
};

struct SwitchCase {
  const char* label;
  std::optional<int> sound;
  std::optional<int> music;
  bool muted;
  bool bgMuted;
  float uiVolume;
  bool musicPlaying;
};

class SoundSwitchesAtStart : public SoundTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  // GetParam() is static and gtest sets the parameter before it creates the fixture, so it can be
  // read while the bases are still being built.
  SoundSwitchesAtStart() : SoundTest(GetParam().sound, GetParam().music) {}
};

TEST_P(SoundSwitchesAtStart, MirrorTheStoreFromTheFirstFrame) {
  const SwitchCase& c = GetParam();
  Create();
  game->Steps(1);
  EXPECT_EQ(manager->IsMuted, c.muted);
  EXPECT_EQ(manager->IsBGMuted, c.bgMuted);
  EXPECT_FLOAT_EQ(manager->UISource->volume, c.uiVolume);
  EXPECT_EQ(manager->BGSource->IsPlaying(), c.musicPlaying);
  manager->PlaySound(SoundType::BTN_CLICK, 0);
  EXPECT_EQ(Heard(), c.muted ? "" : "0_0");
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitchesAtStart,
                         ::testing::Values(SwitchCase{"neverSet", std::nullopt, std::nullopt, false, false, 1, true},
                                           SwitchCase{"effectsOff", 0, 1, true, false, 0, true},
                                           SwitchCase{"musicOff", 1, 0, false, true, 1, false},
                                           SwitchCase{"bothOff", 0, 0, true, true, 0, false},
                                           // A corrupt value counts as on, with the volume kept to full scale.
                                           SwitchCase{"corruptOn", 7, 7, false, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundTest, EffectsSwitchStoresAndApplies) {
  prefs.SetInt(SoundManager::SOUND_VOLUME_KEY, 0);
  Create();
  game->Steps(1);
  // This is a toggle: from a stored 0 it turns effects on and writes 1, and the second call below
  // turns them off and writes 0.
  manager->MuteUISounds();
  EXPECT_FALSE(manager->IsMuted);
  EXPECT_EQ(prefs.GetInt(SoundManager::SOUND_VOLUME_KEY), 1);
  EXPECT_FLOAT_EQ(manager->UISource->volume, 1);
  manager->PlaySound(SoundType::PUZZLE_SUCCESS, 1);
  EXPECT_EQ(Heard(), "1_1");
  manager->MuteUISounds();
  EXPECT_TRUE(manager->IsMuted);
  EXPECT_EQ(prefs.GetInt(SoundManager::SOUND_VOLUME_KEY), 0);
  EXPECT_FLOAT_EQ(manager->UISource->volume, 0);
}

TEST_F(SoundTest, MusicSwitchStartsAndStopsTheMusic) {
  prefs.SetInt(SoundManager::BG_MUSIC_VOLUME_KEY, 0);
  Create();
  game->Steps(1);
  ASSERT_FALSE(manager->BGSource->IsPlaying());
  manager->MuteBG();
  EXPECT_FALSE(manager->IsBGMuted);
  EXPECT_EQ(prefs.GetInt(SoundManager::BG_MUSIC_VOLUME_KEY), 1);
  EXPECT_TRUE(manager->BGSource->IsPlaying());
  EXPECT_FLOAT_EQ(manager->BGSource->volume, 1);
  Seconds(3);  // longer than the track: it loops
  EXPECT_TRUE(manager->BGSource->IsPlaying());
  manager->MuteBG();
  EXPECT_TRUE(manager->IsBGMuted);
  EXPECT_EQ(prefs.GetInt(SoundManager::BG_MUSIC_VOLUME_KEY), 0);
  EXPECT_FALSE(manager->BGSource->IsPlaying());
}

// Music that was still on its way when the scene was built (a browser's first visit): it is read once its file is
// there (here at once: nothing is on its way on the desktop) and starts then, unless the player has the music off.
TEST_F(SoundTest, MusicThatLandsLaterStartsThenUnlessSwitchedOff) {
  vantora_test::TempFolder folder;
  const auto bytes = vantora_test::ConstantWav(44100, 4410, 0.5f);
  std::ofstream(folder.Path() / "late.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Both passes share one world, so each destroys its manager at the end and the next one starts
  // from the value just stored.
  for (int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    prefs.SetInt(SoundManager::BG_MUSIC_VOLUME_KEY, stored);
    SoundClipSet clips = Clips();
    clips.music = nullptr;
    clips.musicArriving = folder.Path() / "late.wav";
    manager = SoundManager::CreateInScene(game->world, clips);
    ASSERT_NE(manager, nullptr);
    Seconds(0.5f);
    ASSERT_NE(manager->BGSource->clip, nullptr);
    EXPECT_EQ(manager->BGSource->clip->name, "late");
    // The clip is set in both passes; the stored switch decides only whether it plays.
    EXPECT_EQ(manager->BGSource->IsPlaying(), stored == 1);
    game->world.DestroyImmediate(manager->Owner());
  }
}

TEST_F(SoundTest, SwitchesSurviveARestart) {
  Create();
  game->Steps(1);
  manager->MuteUISounds();
  manager->MuteBG();
  game.reset();  // the store outlives the world, as it outlives the process on disk
  game = std::make_unique<vantora_test::GameTestWorld>(&prefs);
  // The fixture's constructor added the audio system to the first world only, so the new one needs
  // its own.
  game->world.AddSystem<engine::AudioSystem>(engine::AudioSystem::DeviceChoice::Null);
  Create();
  game->Steps(1);
  EXPECT_TRUE(manager->IsMuted);
  EXPECT_TRUE(manager->IsBGMuted);
  EXPECT_FALSE(manager->BGSource->IsPlaying());
}

struct PickCase {
  const char* label;
  SoundType type;
  int index;
  const char* heard;
};

class FamilyPick : public SoundTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(FamilyPick, ByIndexPlaysThatClipOrNothingButAlwaysCutsTheCurrentOne) {
  const PickCase& c = GetParam();
  Create();
  game->Steps(1);
  // Without a clip already playing, the cases that expect silence would pass even if the call did
  // nothing.
  manager->UISource->PlayOneShot(Clip("previous"));
  manager->PlaySound(c.type, c.index);
  EXPECT_EQ(Heard(), c.heard);
}

// UI_EXCL_VOICE has six clips, so 5 is the last valid index and 6 the first bad one. Value 3 lies
// in the gap between PUZZLE_CONNECT (2) and GALLERY_CLICK (4) and has no family.
INSTANTIATE_TEST_SUITE_P(Indices, FamilyPick,
                         ::testing::Values(PickCase{"first", SoundType::BTN_CLICK, 0, "0_0"},
                                           PickCase{"last", SoundType::UI_EXCL_VOICE, 5, "6_5"},
                                           PickCase{"pastTheEnd", SoundType::UI_EXCL_VOICE, 6, ""},
                                           PickCase{"farPastTheEnd", SoundType::UI_EXCL_VOICE, 7, ""},
                                           PickCase{"reservedValue", static_cast<SoundType>(3), 0, ""},
                                           PickCase{"outsideTheList", static_cast<SoundType>(42), -1, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundTest, RandomPickStaysInTheFamilyAndReachesEveryClip) {
  Create();
  game->Steps(1);
  // A fixed seed gives the same 200 picks on each run, so the test cannot fail by chance now and
  // then.
  engine::Random::Seed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    manager->PlaySound(SoundType::GALLERY_CLICK);
    seen.insert(Heard());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"4_0", "4_1", "4_2"}));
}

TEST(SoundManagerStatics, EmptyFamiliesAndBadIndicesGiveNoClip) {
  const std::vector<SoundManager::Clip> none;
  const std::vector<SoundManager::Clip> two = {Clip("a"), Clip("b")};
  EXPECT_EQ(SoundManager::GetRandom(none), nullptr);
  EXPECT_EQ(SoundManager::GetSoundByIndex(none, 0), nullptr);
  EXPECT_EQ(SoundManager::GetSoundByIndex(two, -1), nullptr);
  EXPECT_EQ(SoundManager::GetSoundByIndex(two, 2), nullptr);
  EXPECT_EQ(SoundManager::GetSoundByIndex(two, 1), two[1]);
}

// Effects share UISource, so the voice count would be 3 if the first clip kept sounding.
TEST_F(SoundTest, SecondEffectOfAFrameCutsTheFirst) {
  Create();
  game->Steps(1);
  manager->PlaySound(SoundType::PUZZLE_CONNECT, 0);
  manager->PlaySound(SoundType::PUZZLE_SUCCESS, 1);
  EXPECT_EQ(Heard(), "1_1");
  EXPECT_EQ(engine::AudioSystem::Of(game->world).GetMixer().VoiceCount(), 2u);  // the music and the one effect
}

// The switch is looked at when PlaySound is called, not when the delay ends: a call with a 0.5 s
// delay is silent at 0.3 s and playing at 0.6 s although effects went off in between. Heard()
// still names the clip since it asks what plays, not how loud.
TEST_F(SoundTest, DelayedEffectPlaysLateEvenAfterSwitchingOff) {
  Create();
  game->Steps(1);
  manager->PlaySound(SoundType::UI_EXCL_VOICE, 2, 0.5f);
  Seconds(0.3f);
  EXPECT_EQ(Heard(), "");
  manager->MuteUISounds();
  ASSERT_TRUE(manager->IsMuted);
  Seconds(0.3f);
  EXPECT_EQ(Heard(), "6_2");
}

// Heard() reads through UISource and cannot be used once that is destroyed, so the test counts
// voices. The wait of 0.2 s outlasts the 0.1 s delay, which covers the delayed call too.
TEST_F(SoundTest, NoEffectSourceMeansNoEffects) {
  Create();
  game->Steps(1);
  game->world.DestroyImmediate(manager->UISource->Owner());
  manager->PlaySound(SoundType::BTN_CLICK, 0);
  manager->PlaySound(SoundType::BTN_CLICK, 0, 0.1f);
  Seconds(0.2f);
  EXPECT_EQ(engine::AudioSystem::Of(game->world).GetMixer().VoiceCount(), 1u);  // the music only
}

TEST_F(SoundTest, PlaySoundOnEnableEveryActivationOrOnceOnTheFirstFrame) {
  Create();
  game->Steps(1);
  auto* everyTime = game->world.CreateObject("everyTime")->AddComponent<Vantora::PlaySoundOnEnable>();
  everyTime->PlayOnEnable = true;
  everyTime->Type = SoundType::ADD_TO_GALLERY;
  // The flag was set after the component was already on an active object, so the object is
  // switched off and on again to get an activation that sees it.
  everyTime->GetGameObject().SetActive(false);
  manager->UISource->Stop();
  everyTime->GetGameObject().SetActive(true);
  // No index is given, so the clip is picked at random and only its family prefix can be compared.
  EXPECT_EQ(Heard().substr(0, 2), "5_");
  everyTime->GetGameObject().SetActive(false);

  manager->UISource->Stop();
  auto* once = game->world.CreateObject("once")->AddComponent<Vantora::PlaySoundOnEnable>();
  once->Type = SoundType::PUZZLE_CONNECT;
  EXPECT_EQ(Heard(), "");  // not at creation: on its first frame
  game->Steps(1);
  EXPECT_EQ(Heard().substr(0, 2), "2_");
  // Silences the first play so that a repeat on reactivation would be heard.
  manager->UISource->Stop();
  once->GetGameObject().SetActive(false);
  once->GetGameObject().SetActive(true);
  game->Steps(1);
  EXPECT_EQ(Heard(), "");
}

TEST_F(SoundTest, ButtonClickPlaysAClickAndNeedsAManager) {
  auto* button = game->world.CreateObject("button")->AddComponent<Vantora::ButtonClickSound>();
  button->OnClick();
  EXPECT_FALSE(SoundManager::Exist());  // a click creates no bare manager
  Create();
  game->Steps(1);
  button->OnClick();
  EXPECT_EQ(Heard().substr(0, 2), "0_");
}

}  // namespace
