#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioFormat.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

void DecodeError(const std::string& name, const std::string& why) {
  Log::Error("AudioClip: cannot decode \"" + name + "\": " + why);
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// The decoder allocates what the header's chunk sizes claim before reading: a 100-byte file whose data chunk
// claims 4 GB would take 4 GB. A chunk that runs past the end of the bytes is cut to what is there.
void ClampChunkSizes(const std::string& name, std::vector<uint8_t>& b) {
  size_t at = 0;
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0) {
    at = 12;
  } else if (b.size() >= 4 && std::memcmp(b.data(), "WAVE", 4) == 0) {
    at = 4;  // the decoder also takes chunks without the RIFF header
  } else {
    return;
  }
  for (int chunk = 0; chunk < 256 && at + 8 <= b.size(); ++chunk) {
    const size_t room = b.size() - at - 8;
    uint32_t size = Le32(b, at + 4);
    if (size > room) {
      Log::Warning("AudioClip: \"" + name + "\" is cut short: a chunk claims " + std::to_string(size) + " bytes, " +
                   std::to_string(room) + " are there");
      size = static_cast<uint32_t>(room);
      const uint8_t le[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                             static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
      std::memcpy(b.data() + at + 4, le, 4);
    }
    at += 8 + size + (size & 1u);
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
  if (bytes.empty()) {
    DecodeError(name, "no data");
    return nullptr;
  }
  if (bytes.size() > kMaxWavBytes) {
    DecodeError(name, "file of " + std::to_string(bytes.size()) + " bytes is larger than the limit of " +
                          std::to_string(kMaxWavBytes));
    return nullptr;
  }
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  ClampChunkSizes(name, file);
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!rw) {
    DecodeError(name, SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec format{};
  Uint8* raw = nullptr;
  Uint32 rawLength = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &raw, &rawLength)) {
    DecodeError(name, SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
  if (format.channels < 1) {
    DecodeError(name, "no channels");
    return nullptr;
  }
  // A tiny rate would be stretched into gigabytes at the mixer's rate; a huge one is not audio we make.
  if (format.freq < kMinSampleRate || format.freq > kMaxSampleRate) {
    DecodeError(name, "sample rate " + std::to_string(format.freq) + " Hz is outside " +
                          std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz");
    return nullptr;
  }
  // Surround sources are folded to stereo by the converter; mono stays mono so it costs half.
  const Uint8 channels = format.channels == 1 ? 1 : 2;
  // No samples: nothing to convert (the converter refuses an empty buffer), and silence is a valid clip.
  if (rawLength == 0) return FromSamples(std::move(name), {}, channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, channels,
                        AudioFormat::kSampleRate) < 0) {
    DecodeError(name, SDL_GetError());
    return nullptr;
  }
  const size_t workBytes = static_cast<size_t>(rawLength) * static_cast<size_t>(std::max(cvt.len_mult, 1));
  if (workBytes > kMaxDecodedBytes) {
    DecodeError(name, "decoding would take " + std::to_string(workBytes) + " bytes, more than the limit of " +
                          std::to_string(kMaxDecodedBytes));
    return nullptr;
  }
  std::vector<Uint8> work(workBytes);
  if (rawLength > 0) std::memcpy(work.data(), raw, rawLength);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(rawLength);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    DecodeError(name, SDL_GetError());
    return nullptr;
  }
  const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawLength;
  std::vector<float> samples(outBytes / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return FromSamples(std::move(name), std::move(samples), channels);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels_ = std::clamp(channels, 1, 2);
  // A trailing partial frame would be read past by the mixer.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(clip->channels_));
  clip->samples_ = std::move(samples);
  return clip;
}

float AudioClip::DurationSeconds() const {
  return static_cast<float>(FrameCount()) / static_cast<float>(AudioFormat::kSampleRate);
}

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
