#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioFormat.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/WavBytes.h"

namespace {

using engine::AudioClip;
using engine::AudioFormat;

struct DecodeCase {
  const char* label;
  int sampleRate;
  int channels;
  int frames;
  int64_t expectedFrames;
};

class WavDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecodeTest, ConvertsToTheMixRateKeepingLevelAndChannels) {
  const DecodeCase& c = GetParam();
  // Left channel at +0.5, right at -0.25, so a swapped or folded channel shows.
  const auto bytes =
      vantora_test::Pcm16Wav(c.sampleRate, c.channels, c.frames, [](int, int ch) { return ch == 0 ? 0.5f : -0.25f; });
  const auto clip = AudioClip::FromWav("tone", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "tone");
  EXPECT_EQ(clip->Channels(), c.channels);
  // Resamplers may add or drop a few frames at the ends.
  EXPECT_NEAR(static_cast<double>(clip->FrameCount()), static_cast<double>(c.expectedFrames), 16);
  const auto& s = clip->Samples();
  const size_t mid = static_cast<size_t>(clip->FrameCount() / 2) * static_cast<size_t>(c.channels);
  EXPECT_NEAR(s[mid], 0.5f, 5e-3f);  // the resampler's ripple
  if (c.channels == 2) {
    EXPECT_NEAR(s[mid + 1], -0.25f, 5e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(DecodeCase{"mono44k", 44100, 1, 4410, 4410},
                                           DecodeCase{"mono22k", 22050, 1, 2205, 4410},
                                           DecodeCase{"stereo48k", 48000, 2, 4800, 4410}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WavDecode, BrokenBytesGiveNoClipAndAnError) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {},
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
      std::vector<uint8_t>(200, 0x5a),
  };
  for (const auto& bytes : inputs) {
    engine::ScopedLogCapture cap;
    EXPECT_EQ(AudioClip::FromWav("bad", bytes), nullptr) << bytes.size();
    EXPECT_TRUE(cap->Contains("AudioClip: cannot decode \"bad\"", engine::LogLevel::Error)) << bytes.size();
  }
}

// A 1 Hz clip would be stretched into gigabytes at the mix rate; rates outside what audio uses are refused.
TEST(WavDecode, SampleRatesOutsideTheLimitsAreRefused) {
  struct Case {
    int rate;
    bool decodes;
  };
  for (const Case& c : {Case{1, false}, Case{3999, false}, Case{4000, true}, Case{192000, true}, Case{192001, false}}) {
    SCOPED_TRACE(c.rate);
    engine::ScopedLogCapture cap;
    const auto bytes = vantora_test::Pcm16Wav(c.rate, 1, 64, [](int, int) { return 0.25f; });
    EXPECT_EQ(AudioClip::FromWav("rate", bytes) != nullptr, c.decodes);
    EXPECT_EQ(cap->Contains("sample rate", engine::LogLevel::Error), !c.decodes);
  }
}

// Found by fuzzing: a short file whose data chunk claims 4 GB made the decoder allocate 4 GB. The chunk is cut
// to the bytes that are there, with a warning, and those decode.
TEST(WavDecode, ChunkClaimingMoreThanTheFileIsCutToWhatIsThere) {
  auto bytes = vantora_test::Pcm16Wav(44100, 1, 32, [](int, int) { return 0.5f; });
  ASSERT_EQ(bytes[36], 'd') << "the data chunk's size field sits at byte 40";
  bytes[40] = 0x80;
  bytes[41] = 0;
  bytes[42] = 0;
  bytes[43] = 0xFF;
  engine::ScopedLogCapture cap;
  const auto clip = AudioClip::FromWav("claims", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->FrameCount(), 0);
  EXPECT_LT(clip->FrameCount(), 64) << "only what the file holds";
  EXPECT_TRUE(cap->Contains("is cut short", engine::LogLevel::Warning));
}

TEST(WavDecode, EmptyDataChunkGivesAnEmptyClip) {
  const auto bytes = vantora_test::Pcm16Wav(44100, 1, 0, [](int, int) { return 0.f; });
  const auto clip = AudioClip::FromWav("silence", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->FrameCount(), 0);
}

// The clips the synth renders at build time: effects at 44.1 kHz peaking at -3 dBFS, the music at 22.05 kHz for
// 32 s. Decoding them checks the real files the game ships, not only hand-made ones.
TEST(WavDecode, SynthesizedClipsKeepTheirLengthAndPeak) {
  const std::filesystem::path folder = std::filesystem::path(VANTORA_BINARY_DIR) / "content" / "audio";
  if (!std::filesystem::exists(folder / "click_0.wav")) GTEST_SKIP() << "audio_clips not built in " << folder;
  auto read = [&folder](const char* file) {
    std::ifstream in(folder / file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const auto click = AudioClip::FromWav("click_0", read("click_0.wav"));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Channels(), 1);
  EXPECT_NEAR(click->Peak(), std::pow(10.f, -3.f / 20.f), 0.02f);

  const auto music = AudioClip::FromWav("music_loop", read("music_loop.wav"));
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->DurationSeconds(), 32.f, 0.01f);
  EXPECT_NEAR(music->Peak(), std::pow(10.f, -9.f / 20.f), 0.02f);
}

}  // namespace
