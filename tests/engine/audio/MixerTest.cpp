/*
 * Plays voices on a Mixer and checks the exact samples that come out of the null device. Output is
 * interleaved stereo, so frame f has its left sample at 2 * f and its right at 2 * f + 1. Constant
 * clips make sums and clamping easy to verify, while ramps reveal which clip frame was read.
 * Between renders the tests stop voices, change volumes or advance time, and the next render must
 * show the effect.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/NullAudioDevice.h"

namespace {

using engine::AudioClip;
using engine::Mixer;

// Builds interleaved samples; the right value is used only when channels is 2.
std::shared_ptr<AudioClip> Constant(int frames, float level, int channels = 1, float right = 0) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(level);
    if (channels == 2) s.push_back(right);
  }
  return AudioClip::FromSamples("c", std::move(s), channels);
}

// The mix is rendered on the silent device, as a headless run would.
class MixerLevels : public ::testing::Test {
 protected:
  // Must stay declared before the device, which is constructed from it; members are initialised in
  // the order of their declaration.
  std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
  engine::NullAudioDevice device{mixer};
};

struct LevelCase {
  const char* label;
  float level;
  float volume;
  float master;
  int voices;
  float expected;  // each output sample, both channels
};

class MixerLevelCases : public MixerLevels, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixerLevelCases, SumsVoicesScaledByVolumeAndMaster) {
  const LevelCase& c = GetParam();
  mixer->SetMasterVolume(c.master);
  // Each voice lasts 1000 frames, longer than the 256 rendered, so none ends while its level is
  // being checked.
  for (int i = 0; i < c.voices; ++i) mixer->Play(Constant(1000, c.level), c.volume, false);
  const auto out = device.Render(256);
  // 256 frames of two samples each, although the clips are mono.
  ASSERT_EQ(out.size(), 512u);
  for (float s : out) ASSERT_FLOAT_EQ(s, c.expected);
}

// In the clamping cases the plain sums would be 3 * 0.6 = 1.8 and 2 * -0.8 = -1.6; they are held
// to 1 and -1.
INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelCases,
                         ::testing::Values(LevelCase{"full", 0.5f, 1, 1, 1, 0.5f},
                                           LevelCase{"halfVolume", 0.5f, 0.5f, 1, 1, 0.25f},
                                           LevelCase{"muted", 0.5f, 0, 1, 1, 0},
                                           LevelCase{"masterOff", 0.5f, 1, 0, 1, 0},
                                           LevelCase{"twoVoicesAdd", 0.3f, 1, 1, 2, 0.6f},
                                           LevelCase{"sumClampsAtFullScale", 0.6f, 1, 1, 3, 1.f},
                                           LevelCase{"negativeClamps", -0.8f, 1, 1, 2, -1.f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MixerLevels, StereoClipKeepsItsChannelsAndMonoGoesToBoth) {
  mixer->Play(Constant(100, 0.4f, 2, -0.2f), 1, false);
  mixer->Play(Constant(100, 0.1f), 1, false);
  const auto out = device.Render(10);
  for (int f = 0; f < 10; ++f) {
    // Left is 0.4 + 0.1 and right is -0.2 + 0.1: the mono voice adds to both sides.
    EXPECT_FLOAT_EQ(out[2 * f], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * f + 1], -0.1f);
  }
}

TEST_F(MixerLevels, OneShotEndsAfterItsLengthAndDropsOut) {
  const auto id = mixer->Play(Constant(100, 0.5f), 1, false);
  const auto out = device.Render(150);
  // Frame 99 is the last of the 100 and frame 100 is already silent. The voice is gone as soon as
  // the render that passed its end returns.
  EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 100], 0.f);
  EXPECT_FALSE(mixer->IsPlaying(id));
  EXPECT_EQ(mixer->VoiceCount(), 0u);
}

TEST_F(MixerLevels, LoopWrapsAcrossRenderCalls) {
  // A ramp shows where in the clip each output frame came from.
  std::vector<float> ramp;
  for (int i = 0; i < 10; ++i) ramp.push_back(static_cast<float>(i) / 10.f);
  const auto id = mixer->Play(AudioClip::FromSamples("ramp", ramp, 1), 1, true);
  const auto first = device.Render(7);
  const auto second = device.Render(7);
  // The first call reads clip frames 0 to 6, so the second has to begin at frame 7. Its last
  // output is frame 13 overall, which wraps to 3 and gives 0.3.
  EXPECT_FLOAT_EQ(first[2 * 6], 0.6f);
  EXPECT_FLOAT_EQ(second[0], 0.7f);
  EXPECT_FLOAT_EQ(second[2 * 3], 0.f);  // frame 10 is the clip's frame 0 again
  EXPECT_FLOAT_EQ(second[2 * 6], 0.3f);
  EXPECT_TRUE(mixer->IsPlaying(id));
}

TEST_F(MixerLevels, DelayedVoiceStartsOnItsFrame) {
  mixer->Play(Constant(5, 0.5f), 1, false, 3);
  const auto out = device.Render(10);
  // Picks the left samples of frames 0, 1, 2, 3, 7 and 8. After 3 frames of delay the 5-frame clip
  // fills frames 3 to 7, so both edges are covered.
  const std::vector<float> left = {out[0], out[2], out[4], out[6], out[14], out[16]};
  EXPECT_EQ(left, (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0}));
}

TEST_F(MixerLevels, StopAndVolumeChangesApplyToTheNextFrames) {
  const auto a = mixer->Play(Constant(1000, 0.25f), 1, true);
  const auto b = mixer->Play(Constant(1000, 0.25f), 1, true);
  mixer->SetVolume(b, 2);
  // 0.25 + 0.25 * 2 = 0.75. Both voices loop, so a later drop can only come from Stop.
  EXPECT_FLOAT_EQ(device.Render(4)[0], 0.75f);
  mixer->Stop(b);
  EXPECT_FLOAT_EQ(device.Render(4)[0], 0.25f);
  EXPECT_TRUE(mixer->IsPlaying(a));
  EXPECT_FALSE(mixer->IsPlaying(b));
}

TEST_F(MixerLevels, AdvanceMovesVoicesLikeRender) {
  const auto oneShot = mixer->Play(Constant(100, 0.5f), 1, false);
  std::vector<float> ramp;
  for (int i = 0; i < 10; ++i) ramp.push_back(static_cast<float>(i) / 10.f);
  mixer->Play(AudioClip::FromSamples("ramp", ramp, 1), 1, true, 5);
  mixer->Advance(98);  // 5 frames of delay, then 93 into the loop: frame 3
  EXPECT_TRUE(mixer->IsPlaying(oneShot));
  // After 98 frames the one-shot has two left, so rendering three takes it past its end. The first
  // of them still holds both voices.
  const auto out = device.Render(3);
  EXPECT_FLOAT_EQ(out[0], 0.5f + 0.3f);
  EXPECT_FALSE(mixer->IsPlaying(oneShot));
}

TEST_F(MixerLevels, EmptyOrMissingClipStartsNothing) {
  EXPECT_EQ(mixer->Play(nullptr, 1, false), 0u);
  // Looping is requested on purpose: a clip without frames has nothing to wrap to, so it must be
  // turned away like a null one. The id 0 means that no voice was started.
  EXPECT_EQ(mixer->Play(AudioClip::FromSamples("empty", {}, 1), 1, true), 0u);
  EXPECT_EQ(mixer->VoiceCount(), 0u);
  // With no voices the render still has to return a buffer filled with zeros.
  const auto out = device.Render(8);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

}  // namespace
