#pragma once
// The bundle container: one file holding named, typed byte blobs behind a table of contents.
//
//   "VTBUNDLE"                      8 bytes, magic
//   format version                  u32 (1)
//   entry count                     u32
//   table of contents               per entry: u32 name length, name, u32 type length, type,
//                                   u64 offset into the data area, u64 size, u64 XXH3-64 of the bytes
//   data area                       the entries' bytes, in table order, back to back
//   version                         16 bytes: XXH3-128 of everything before it, high half first
//
// Integers are little-endian. Entries are sorted by name, then type, so the same entries always give the
// same bytes; the trailing hash is the bundle's version.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ContentHash.h"

namespace engine {

struct BundleEntry {
  std::string name;
  std::string type;  // asset type tag, see AssetTypes.h
  std::vector<uint8_t> data;
};

struct DecodedBundle {
  std::vector<BundleEntry> entries;  // sorted by name, then type
  Hash128 version;
  size_t fileSize = 0;
};

class BundleFile {
 public:
  static constexpr uint32_t kFormatVersion = 1;
  // ReadAll refuses larger files (and anything that is not a regular file, such as a folder).
  static constexpr size_t kMaxFileBytes = size_t{1} << 30;

  // Sorts the entries; two entries with the same name and type are a caller error (the first is kept).
  static std::vector<uint8_t> Encode(std::vector<BundleEntry> entries);
  // Checks the whole-file hash, the table and every entry's checksum. On any fault returns nothing and
  // sets `error` to a sentence naming it.
  static std::optional<DecodedBundle> Decode(const std::vector<uint8_t>& bytes, std::string& error);
  // The version of encoded bytes without decoding them (the hash at the end); nothing when too short.
  static std::optional<Hash128> VersionOf(const std::vector<uint8_t>& bytes);
  // Reads a whole file; `progress`, when given, goes from 0 to 1 as it reads.
  static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                      std::atomic<float>* progress = nullptr);
};

}  // namespace engine
