/*
 * Plays clips through an AudioSource in a small world and checks what is heard and when it ends,
 * without sound hardware. Stepping the world moves game time, and rendering a frame on the null
 * device shows the mixed level at that moment. Clips hold one constant value, so a measured level
 * tells which voices are sounding and at what volume.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A mono clip of seconds * 44100 frames, so 0.1 s gives 4410. The cast drops any fraction of a
// frame.
std::shared_ptr<AudioClip> Constant(float seconds, float level) {
  return AudioClip::FromSamples("c", std::vector<float>(static_cast<size_t>(seconds * 44100), level), 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Asks for the null device outright, so these tests do not depend on the environment. The system
  // is added before the source that plays through it.
  AudioSourceTest() {
    audio = &world.AddSystem<AudioSystem>(AudioSystem::DeviceChoice::Null);
    source = world.CreateObject("speaker")->AddComponent<AudioSource>();
  }
  // Returns the left sample of one freshly rendered frame.
  float Level() { return audio->Null()->Render(1)[0]; }
  // Steps in hundredths of a second. Adding 0.5 before the cast rounds to the nearest count, so
  // 0.15 gives 15 steps even if the product falls just under 15.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) world.Step(0.01f);
  }

  engine::World world;
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotEndsOnGameTimeWithTheSilentDevice) {
  const auto shot = Constant(0.1f, 0.5f);
  source->PlayOneShot(shot);
  EXPECT_EQ(source->PlayingClip(), shot.get());
  Seconds(0.05f);
  EXPECT_TRUE(source->IsPlaying());
  // Brings the total to 0.15 s, past the clip's 0.1 s. Nothing is rendered in this test, so
  // stepping the world alone must end the voice.
  Seconds(0.1f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayingClip(), nullptr);
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleEverythingPlaying) {
  source->PlayOneShot(Constant(1, 0.5f));
  source->PlayOneShot(Constant(1, 0.25f), 2);  // the scale multiplies the source volume
  // 0.5 * 1 + 0.25 * 2 = 1.0, and halving the source volume then halves the sum.
  EXPECT_FLOAT_EQ(Level(), 1.f);
  source->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(Level(), 0.f);
  EXPECT_TRUE(source->IsPlaying());  // muted voices run on
  source->mute = false;              // a plain field write is picked up by the next frame
  // A step of zero seconds runs a frame without moving game time.
  world.Step(0.f);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShots) {
  source->clip = Constant(1, 0.25f);
  source->PlayOneShot(Constant(1, 0.125f));
  source->Play();
  source->Play();
  // 0.25 from the clip plus 0.125 from the one-shot. Had the second Play added a voice, the level
  // would be 0.625.
  EXPECT_FLOAT_EQ(Level(), 0.375f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.f);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
  source->clip = Constant(0.05f, 0.5f);
  source->loop = true;
  source->Play();
  Seconds(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.5f);
}

TEST_F(AudioSourceTest, PlayDelayedWaitsOutItsDelay) {
  source->clip = Constant(1, 0.5f);
  source->PlayDelayed(0.2f);
  EXPECT_TRUE(source->IsPlaying());
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Level(), 0.f);
  // 0.25 s have now passed, beyond the delay of 0.2 s.
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
  source->clip = Constant(1, 0.5f);
  source->playOnAwake = true;
  source->Play();
  source->GetGameObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->GetGameObject().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Destroys the source while it is playing, so its voice has to leave the mixer too. The source
  // pointer must not be used after this.
  world.DestroyImmediate(&source->GetGameObject());
  EXPECT_EQ(audio->GetMixer().VoiceCount(), 0u);
}

TEST(AudioSystemTest, WorldWithoutOneGetsASilentDeviceUnderTheDummyDriver) {
  engine::World world;
  // The tests run with SDL_AUDIODRIVER=dummy; that must never open a real device thread.
  ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr);
  // No AudioSystem was added to this world, so one has to appear through using the source.
  auto* source = world.CreateObject("speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(Constant(0.1f, 0.5f));
  ASSERT_NE(world.GetSystem<AudioSystem>(), nullptr);
  EXPECT_TRUE(world.GetSystem<AudioSystem>()->IsSilent());
}

}  // namespace
