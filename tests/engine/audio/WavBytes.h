#pragma once
// Builds small WAV files in memory for decoding tests.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vantora_test {

// 16-bit PCM: `channels` interleaved, each sample value from `sample(frame, channel)` in [-1, 1].
template <class F>
std::vector<uint8_t> Pcm16Wav(int sampleRate, int channels, int frames, F sample) {
  std::vector<uint8_t> out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample(f, c) * 32767.0))));
  return out;
}

// A mono constant level: easy to check after any resampling.
inline std::vector<uint8_t> ConstantWav(int sampleRate, int frames, float level) {
  return Pcm16Wav(sampleRate, 1, frames, [level](int, int) { return level; });
}

}  // namespace vantora_test
