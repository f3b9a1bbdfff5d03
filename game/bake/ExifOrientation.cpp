/*
 * Reads the camera's orientation value out of an EXIF block and rearranges pixels to undo it. The
 * parser walks the TIFF structure after the six-byte prefix through a bounds-checked reader, and
 * gives up with 1, meaning upright, at the first thing that does not fit. The result can go
 * straight to the second function, which returns 1 and out-of-range values as a plain copy.
 */
#include "game/bake/ExifOrientation.h"

#include <cstring>

namespace baker {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kIfdEntryBytes = 12;
// A camera writes a few dozen entries; more is a corrupt or hostile block.
constexpr uint16_t kMaxIfdEntries = 512;

struct TiffReader {
  const uint8_t* data;
  size_t size;
  bool bigEndian;

  // Comparing `size - at` after `at > size` keeps the subtraction from wrapping, even for a huge
  // offset taken from the data.
  bool U16(size_t at, uint16_t& out) const {
    if (at > size || size - at < 2) return false;
    out = bigEndian ? static_cast<uint16_t>(data[at] << 8 | data[at + 1])
                    : static_cast<uint16_t>(data[at + 1] << 8 | data[at]);
    return true;
  }
  bool U32(size_t at, uint32_t& out) const {
    uint16_t hi = 0, lo = 0;
    if (!U16(at, bigEndian ? hi : lo) || !U16(at + 2, bigEndian ? lo : hi)) return false;
    out = static_cast<uint32_t>(hi) << 16 | lo;
    return true;
  }
};

}  // namespace

int ReadExifOrientation(const uint8_t* data, size_t size) {
  static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  // The minimum of 14 bytes covers the prefix and the TIFF header, so tiff[0] and tiff[1] need no
  // check.
  if (data == nullptr || size < sizeof(kExif) + 8 || std::memcmp(data, kExif, sizeof(kExif)) != 0) return 1;
  const uint8_t* tiff = data + sizeof(kExif);
  const size_t tiffSize = size - sizeof(kExif);
  TiffReader r{tiff, tiffSize, false};
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    r.bigEndian = true;
  } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
    return 1;
  }
  uint16_t magic = 0, count = 0;
  uint32_t ifd = 0;
  if (!r.U16(2, magic) || magic != 42 || !r.U32(4, ifd) || !r.U16(ifd, count) || count > kMaxIfdEntries) return 1;
  for (uint16_t i = 0; i < count; ++i) {
    // Entries follow the two-byte count: with ifd = 8, entry 1 starts at 8 + 2 + 12 = 22.
    const size_t entry = static_cast<size_t>(ifd) + 2 + i * kIfdEntryBytes;
    uint16_t tag = 0, type = 0, value = 0;
    uint32_t n = 0;
    if (!r.U16(entry, tag) || !r.U16(entry + 2, type) || !r.U32(entry + 4, n) || !r.U16(entry + 8, value)) return 1;
    if (tag != kOrientationTag) continue;
    return type == kTypeShort && n == 1 && value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

Image ApplyOrientation(const Image& image, int orientation) {
  if (orientation < 2 || orientation > 8 || image.Empty()) return image;
  const int w = image.width, h = image.height;
  const bool swap = orientation >= 5;
  Image out(swap ? h : w, swap ? w : h);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // (sx, sy) is the source pixel for output (x, y). For orientation 6 and a 4x3 source, output
      // (0, 0) reads (0, 2), a clockwise quarter turn.
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
        default:
          break;
      }
      std::memcpy(out.At(x, y), image.At(sx, sy), 4);
    }
  }
  return out;
}

}  // namespace baker
