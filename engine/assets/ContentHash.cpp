/*
 * Computes XXH3 hashes and converts the 128-bit kind to and from hex text. Both directions put the
 * top digit of the high half first, so FromHex() reverses ToHex().
 */
#include "engine/assets/ContentHash.h"

// Inlined so the engine needs no extra shared library at run time.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine {

std::string Hash128::ToHex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  // i counts digits from the low end of each half: with high = 0x1f, i = 0 writes 'f' to out[15]
  // and i = 1 writes '1' to out[14].
  for (int i = 0; i < 16; ++i) {
    out[15 - i] = kDigits[(high >> (4 * i)) & 0xF];
    out[31 - i] = kDigits[(low >> (4 * i)) & 0xF];
  }
  return out;
}

std::optional<Hash128> Hash128::FromHex(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Hash128 h;
  for (size_t i = 0; i < 32; ++i) {
    const char c = text[i];
    uint64_t v = 0;
    if (c >= '0' && c <= '9') {
      v = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v = static_cast<uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      v = static_cast<uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    uint64_t& half = i < 16 ? h.high : h.low;
    // Each digit pushes the earlier ones up four bits: "1f" gives 1, then (1 << 4) | 15 = 31.
    half = (half << 4) | v;
  }
  return h;
}

Hash128 ContentHash128(const void* data, size_t size) {
  const XXH128_hash_t h = XXH3_128bits(data, size);
  return {h.high64, h.low64};
}

uint64_t ContentChecksum64(const void* data, size_t size) { return XXH3_64bits(data, size); }

}  // namespace engine
