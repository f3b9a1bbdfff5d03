#pragma once
// Reading a picture the player picked (PNG, JPEG or WebP, told apart by their first bytes) into RGBA,
// upright by its EXIF orientation. Every limit is checked on the header, before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/bake/PictureFault.h"
#include "game/bake/RgbaImage.h"

namespace baker {

struct PictureLimits {
  size_t maxFileBytes = size_t{64} << 20;
  // A 64-megapixel photo decodes; a 30000x30000 header (a decompression bomb) does not.
  uint64_t maxPixels = 64'000'000;
  int maxSide = 16384;
  int minSide = 32;
  // JPEG and WebP decode straight to a smaller size when their larger side is at least twice this; the
  // result's larger side stays at least this long. 0 decodes at full size.
  int decodeSide = 1024;
};

struct DecodedPicture {
  Image image;          // upright, possibly smaller than the source (decodeSide)
  int sourceWidth = 0;  // as stored in the file, before orientation
  int sourceHeight = 0;
  std::string format;  // "png", "jpeg" or "webp"
  int orientation = 1;
};

struct DecodeResult {
  std::optional<DecodedPicture> picture;
  PictureFault fault = PictureFault::None;
  std::string detail;  // the decoder's own words, for the log
};

// The file's bytes, read through one descriptor so the checks and the read see the same file. Gives
// Missing, NotAFile, Empty or TooLarge (no byte is read past maxFileBytes).
struct FileBytes {
  std::vector<uint8_t> bytes;
  PictureFault fault = PictureFault::None;
  std::string detail;
};
FileBytes ReadPictureFile(const std::filesystem::path& path, const PictureLimits& limits = {});

DecodeResult DecodePicture(const std::vector<uint8_t>& bytes, const PictureLimits& limits = {});

}  // namespace baker
