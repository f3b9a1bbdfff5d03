#pragma once
// 128-bit content hashes (bundle versions) and 64-bit entry checksums, both xxHash (XXH3).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
  uint64_t high = 0;
  uint64_t low = 0;

  // 32 lowercase hexadecimal digits, high half first (xxHash's canonical byte order).
  std::string ToHex() const;
  // Accepts exactly 32 hexadecimal digits of either case.
  static std::optional<Hash128> FromHex(std::string_view text);
  friend bool operator==(const Hash128&, const Hash128&) = default;
};

Hash128 ContentHash128(const void* data, size_t size);
uint64_t ContentChecksum64(const void* data, size_t size);

}  // namespace engine
