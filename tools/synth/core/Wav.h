#pragma once
// 16-bit PCM mono WAV files: the one format every audio back end reads without a decoder library.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/core/Clip.h"

namespace synth {

inline constexpr size_t kWavHeaderBytes = 44;

// Rounds to the nearest step; anything beyond [-1, 1] is held at full scale rather than wrapping around.
int16_t ToPcm16(float sample);

std::vector<uint8_t> EncodeWav(const Clip& clip);

// Writes the file whole; false (and an error in the log) when it cannot.
bool WriteWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace synth
