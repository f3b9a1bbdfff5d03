#pragma once
// PNG files in and out of an RGBA picture, for every tool. Reading has limits,
// since the files come from outside.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/bake/RgbaImage.h"

namespace tools_png {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr size_t kMaxPngFileBytes = size_t{64} << 20;

// Any 8- or 16-bit PNG (palette, grey, grey + alpha, RGB, RGBA, interlaced or
// not) as RGBA8; 16-bit samples are scaled to 8 bits and colours are kept as
// stored (no gamma conversion). nullopt with `error` set for bytes that are not
// a PNG, a broken or truncated one, or one wider or taller than
// kMaxPictureSide.
std::optional<baker::Image> DecodePng(std::string_view bytes, std::string& error);

// The file through DecodePng; a file over kMaxPngFileBytes, a folder or a
// missing file is refused the same way.
std::optional<baker::Image> ReadPngFile(const std::string& path, std::string& error);

// Rgba keeps the alpha channel always; DropOpaqueAlpha writes an opaque picture
// as RGB.
enum class PngChannels { Rgba, DropOpaqueAlpha };

// false with `error` set when the picture is empty or the file can't be
// written.
bool WritePngFile(const std::string& path, const baker::Image& image, std::string& error,
                  PngChannels channels = PngChannels::Rgba);

// ReadPngFile and WritePngFile (RGBA) for the content build, where a failure is
// logged and ends the step.
std::optional<baker::Image> LoadPng(const std::string& path);
bool SavePng(const std::string& path, const baker::Image& image);

}  // namespace tools_png
