/*
 * Builds the complete WAV image in memory, a 44-byte header followed by the samples, and then
 * writes it to disk in one call. Multi-byte fields go out byte by byte, so the layout does not
 * depend on the host's byte order.
 */
#include "tools/synth/core/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/log/Log.h"

namespace synth {
namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

// A four-letter literal occupies five chars with its terminator; only the letters are copied.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int16_t ToPcm16(float sample) {
  // NaN would pass through the clamp, and rounding it to an integer has no defined result.
  if (std::isnan(sample)) return 0;
  // Clamp before rounding: lround of an infinity is undefined.
  const double v = std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(std::lround(v));
}

std::vector<uint8_t> EncodeWav(const Clip& clip) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBits = 16;
  constexpr uint16_t kBlockAlign = kChannels * kBits / 8;
  const auto rate = static_cast<uint32_t>(clip.sampleRate);
  const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * kBlockAlign);

  std::vector<uint8_t> out;
  out.reserve(kWavHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes, plus the data. Ten
  // samples give 56.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, kChannels);
  Put32(out, rate);
  Put32(out, rate * kBlockAlign);
  Put16(out, kBlockAlign);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataBytes);
  // The cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (float s : clip.samples) Put16(out, static_cast<uint16_t>(ToPcm16(s)));
  return out;
}

bool WriteWav(const std::filesystem::path& path, const Clip& clip) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    engine::Log::Error("synth: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace synth
