#pragma once
// PNG files in and out of a Picture. Reading has limits, since the files come from outside.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/contactsheet/core/Picture.h"

namespace contactsheet {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr size_t kMaxPngFileBytes = size_t{64} << 20;

// Any 8- or 16-bit PNG (palette, grey, grey + alpha, RGB, RGBA, interlaced or not) as RGBA8; 16-bit samples
// are scaled to 8 bits and colours are kept as stored (no gamma conversion). nullopt with `error` set for
// bytes that are not a PNG, a broken or truncated one, or one wider or taller than kMaxPictureSide.
std::optional<Picture> DecodePng(std::string_view bytes, std::string& error);

// The file through DecodePng; a file over kMaxPngFileBytes, a folder or a missing file is refused the same way.
std::optional<Picture> ReadPngFile(const std::string& path, std::string& error);

// An opaque picture is written as RGB, any other as RGBA. false with `error` set when the file can't be written.
bool WritePngFile(const std::string& path, const Picture& picture, std::string& error);

}  // namespace contactsheet
