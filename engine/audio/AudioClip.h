#pragma once
// A decoded sound: interleaved float samples at AudioFormat::kSampleRate, one or two channels. Shared by every
// voice that plays it; never changed after decoding.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  // Limits on what FromWav accepts: a file, its sample rate, and the converted samples (about 11 minutes of
  // stereo at the mix rate).
  static constexpr size_t kMaxWavBytes = size_t{64} << 20;
  static constexpr int kMinSampleRate = 4000;
  static constexpr int kMaxSampleRate = 192000;
  static constexpr size_t kMaxDecodedBytes = size_t{256} << 20;

  // A WAV file's bytes (any format SDL reads: PCM 8/16/24/32-bit, float, IMA/MS ADPCM), converted to the mix
  // format. Null, with an error naming the clip, when the bytes are not a readable WAV.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes);
  // Samples already in the mix format (tests, generated tones).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels);

  int Channels() const { return channels_; }
  int64_t FrameCount() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  float DurationSeconds() const;
  const std::vector<float>& Samples() const { return samples_; }
  // Largest absolute sample value.
  float Peak() const;

 private:
  std::vector<float> samples_;
  int channels_ = 1;
};

}  // namespace engine
