// The puzzle's sounds through the scene's sound manager: the connect clip as the pieces fly together, the
// success clip at the end of the solve, and the exclamation's voice matching its word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/audio/SoundManager.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/lumakit/ITextLabel.h"
#include "game/puzzle/ExclamationVFX.h"
#include "tests/game/puzzle/PuzzleWorld.h"

namespace Vantora {
namespace {

// The clip holds 11025 samples of a constant 0.5; the tests go by its name, not by its sound.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  return engine::AudioClip::FromSamples(name, std::vector<float>(44100 / 4, 0.5f), 1);
}

// The connect and success families have one clip each, so the choice is fixed. The six voices are
// numbered 0 to 5 so that a voice can be matched to the word of the same index.
SoundClipSet Clips() {
  SoundClipSet set;
  set.families[SoundType::PUZZLE_CONNECT] = {Clip("connect")};
  set.families[SoundType::PUZZLE_SUCCESS] = {Clip("success")};
  for (int i = 0; i < 6; ++i) set.families[SoundType::UI_EXCL_VOICE].push_back(Clip("voice" + std::to_string(i)));
  return set;
}

class PuzzleSoundTest : public ::testing::Test {
 protected:
  PuzzleSoundTest() {
    // The null device lets the sounds run without audio hardware. The system is added before the
    // sound manager is created in the world.
    pw.world.AddSystem<engine::AudioSystem>(engine::AudioSystem::DeviceChoice::Null);
    manager = SoundManager::CreateInScene(pw.world, Clips());
  }
  // PlayingClip returns null in silence, which becomes an empty string here.
  std::string Heard() const {
    const engine::AudioClip* c = manager->UISource->PlayingClip();
    return c ? c->name : "";
  }
  // The distinct clips heard over `frames` frames, in order.
  std::vector<std::string> Listen(int frames) {
    // The source is sampled after each frame. Silence is skipped and a clip equal to the last one
    // heard is not added again, so a clip that plays for many frames appears once.
    std::vector<std::string> heard;
    for (int i = 0; i < frames; ++i) {
      pw.Steps(1);
      const std::string now = Heard();
      if (!now.empty() && (heard.empty() || heard.back() != now)) heard.push_back(now);
    }
    return heard;
  }
  test::PuzzleWorld pw;
  SoundManager* manager = nullptr;
};

// The source is silent once the appearance is over, so both sounds belong to the solve. 240 frames
// are 4 s, longer than the wait for the next solution check and the 1.5 s of turning together.
TEST_F(PuzzleSoundTest, SolveSoundsConnectThenSuccess) {
  Shardgram* p = pw.Create(0);
  p->DisableMess();
  pw.Seconds(2.1f);
  EXPECT_EQ(Heard(), "");
  pw.SetRootEuler({0, 0, 90});
  EXPECT_EQ(Listen(240), (std::vector<std::string>{"connect", "success"}));
  EXPECT_TRUE(p->IsSolved);
}

class Label : public engine::Component, public Lumakit::ITextLabel {
 public:
  REFLECT(Label)
  std::string GetText() const override { return text; }
  void SetText(std::string t) override { text = std::move(t); }
  std::string text;
};

// The two waits put the start of the voice between 0.4 s and 0.6 s after the word appears.
TEST_F(PuzzleSoundTest, ExclamationVoiceMatchesTheWordAfterHalfASecond) {
  auto* locale = pw.world.CreateObject("LocaleManager")->AddComponent<LocaleManager>();
  locale->CurrentLocaleDictionary = Lumakit::LocaleDictionary{{"SID_UI_EXCLAMATION", "w0,w1,w2,w3,w4,w5"}};
  engine::GameObject* o = pw.world.CreateObject("Exclamation");
  o->SetActive(false);
  auto* label = o->AddComponent<Label>();
  o->AddComponent<ExclamationVFX>()->Label = label;
  o->SetActive(true);
  // Each word is w and one digit, so the text after the first character is the word's index: w3
  // must be heard as voice3.
  ASSERT_EQ(label->text.size(), 2u);
  pw.Seconds(0.4f);
  EXPECT_EQ(Heard(), "");
  pw.Seconds(0.2f);
  EXPECT_EQ(Heard(), "voice" + label->text.substr(1));
}

}  // namespace
}  // namespace Vantora
