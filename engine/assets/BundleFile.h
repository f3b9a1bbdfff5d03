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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/BundleBytes.h"
#include "engine/assets/ContentHash.h"

namespace engine {

struct BundleEntry {
  std::string name;
  std::string type;  // asset type tag, see AssetTypes.h
  std::vector<uint8_t> data;
};

// An entry of a decoded bundle: its bytes are a view into the bundle's one buffer.
struct BundleEntryView {
  std::string name;
  std::string type;
  std::span<const uint8_t> data;
};

struct DecodedBundle {
  std::vector<BundleEntryView> entries;  // sorted by name, then type
  std::shared_ptr<BundleBytes> bytes;    // what the entries view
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
  // The entries are views into `file`, which the result keeps.
  static std::optional<DecodedBundle> Decode(std::shared_ptr<BundleBytes> file, std::string& error);
  // The version of encoded bytes without decoding them (the hash at the end); nothing when too short.
  static std::optional<Hash128> VersionOf(std::span<const uint8_t> bytes);
  // Reads a whole file into one buffer; `progress`, when given, goes from 0 to 1 as it reads. Null on failure.
  static std::shared_ptr<BundleBytes> ReadAll(const std::string& path, std::string& error,
                                              std::atomic<float>* progress = nullptr);
};

}  // namespace engine
