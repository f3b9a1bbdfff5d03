/*
 * Writes and reads the bundle container. Encode sorts the entries, lays out header, table and
 * data, then appends a hash of all that as the version. ReadAll brings a file into one buffer, and
 * Decode checks it from the outside in: size and magic, whole-file hash, format, table, then the
 * entries one by one. Decoded entries point into that buffer, so the result holds on to it.
 * Failures come back as an empty result and an error text.
 */
#include "engine/assets/BundleFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

constexpr char kMagic[8] = {'V', 'T', 'B', 'U', 'N', 'D', 'L', 'E'};
// 8 bytes of magic, 4 of format version and 4 of entry count. With the 16-byte trailer, even a
// bundle with no entries takes 32 bytes.
constexpr size_t kHeaderSize = 16;
constexpr size_t kTrailerSize = 16;

// Lowest byte first: 0x01020304 is written as 04 03 02 01, whatever the byte order of the machine.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutString(std::vector<uint8_t>& out, const std::string& s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
// Highest byte first, unlike the other integers, so the trailer's bytes read in the same order as
// the hash's hex digits.
void PutBigEndian64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bounds-checked reads over the table; any overrun sets `failed` and yields zeros.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool failed = false;

  // pos never passes size, so the subtraction cannot wrap, whereas pos + n could for a huge n.
  // Once failed is set it stays set, which lets callers make several reads and check once at the
  // end.
  bool Need(size_t n) {
    if (failed || size - pos < n) failed = true;
    return !failed;
  }
  uint64_t Int(int bytes) {
    if (!Need(static_cast<size_t>(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
    pos += static_cast<size_t>(bytes);
    return v;
  }
  // The length is tested against the bytes left before the string is built, so a corrupt length
  // cannot cause a huge allocation. If the length itself could not be read, n is 0 and Need still
  // refuses because failed is set.
  std::string String() {
    const uint64_t n = Int(4);
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
    return s;
  }
};

}  // namespace

std::vector<uint8_t> BundleFile::Encode(std::vector<BundleEntry> entries) {
  // The stable sort keeps entries with equal name and type in the caller's order, so the unique
  // step below drops the later ones and the first survives.
  std::stable_sort(entries.begin(), entries.end(), [](const BundleEntry& a, const BundleEntry& b) {
    return a.name != b.name ? a.name < b.name : a.type < b.type;
  });
  entries.erase(
      std::unique(entries.begin(), entries.end(),
                  [](const BundleEntry& a, const BundleEntry& b) { return a.name == b.name && a.type == b.type; }),
      entries.end());
  std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  PutU32(out, kFormatVersion);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  // Offsets count from the start of the data area, not of the file: entries of 10, 5 and 7 bytes
  // get offsets 0, 10 and 15.
  uint64_t offset = 0;
  for (const BundleEntry& e : entries) {
    PutString(out, e.name);
    PutString(out, e.type);
    PutU64(out, offset);
    PutU64(out, e.data.size());
    PutU64(out, ContentChecksum64(e.data.data(), e.data.size()));
    offset += e.data.size();
  }
  for (const BundleEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  // Taken before the trailer is appended, since the hash cannot cover itself. Decode hashes the
  // same range.
  const Hash128 version = ContentHash128(out.data(), out.size());
  PutBigEndian64(out, version.high);
  PutBigEndian64(out, version.low);
  return out;
}

std::optional<Hash128> BundleFile::VersionOf(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize + kTrailerSize) return std::nullopt;
  Hash128 h;
  const uint8_t* t = bytes.data() + bytes.size() - kTrailerSize;
  // Each step shifts earlier bytes up by 8 bits, so the first byte ends as the most significant,
  // undoing PutBigEndian64.
  for (int i = 0; i < 8; ++i) h.high = (h.high << 8) | t[i];
  for (int i = 8; i < 16; ++i) h.low = (h.low << 8) | t[i];
  return h;
}

std::optional<DecodedBundle> BundleFile::Decode(std::shared_ptr<BundleBytes> file, std::string& error) {
  // A null buffer becomes an empty span and is reported as a file that is too short.
  const std::span<const uint8_t> bytes = file ? file->Span() : std::span<const uint8_t>{};
  if (bytes.size() < kHeaderSize + kTrailerSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    error = bytes.size() < kHeaderSize + kTrailerSize
                ? "file too short for a bundle (" + std::to_string(bytes.size()) + " bytes)"
                : "not a bundle (bad magic)";
    return std::nullopt;
  }
  const size_t body = bytes.size() - kTrailerSize;
  const Hash128 actual = ContentHash128(bytes.data(), body);
  const Hash128 stored = *VersionOf(bytes);
  if (!(actual == stored)) {
    error = "content hash mismatch (stored " + stored.ToHex() + ", computed " + actual.ToHex() +
            "): the file is truncated or corrupt";
    return std::nullopt;
  }
  // The reader's limit is the body, so a bad table cannot run into the trailer. It starts just
  // past the magic, already checked.
  Reader r{bytes.data(), body, sizeof(kMagic)};
  const uint64_t format = r.Int(4);
  if (format != kFormatVersion) {
    error = "unsupported bundle format version " + std::to_string(format);
    return std::nullopt;
  }
  const uint64_t count = r.Int(4);
  struct Row {
    std::string name, type;
    uint64_t offset, size, checksum;
  };
  std::vector<Row> rows;
  // The count comes from the file, so it is not used to reserve memory. Stopping at the first
  // failed read bounds the rows by the table's real size, however large the count claims to be.
  for (uint64_t i = 0; i < count && !r.failed; ++i) {
    Row row;
    row.name = r.String();
    row.type = r.String();
    row.offset = r.Int(8);
    row.size = r.Int(8);
    row.checksum = r.Int(8);
    rows.push_back(std::move(row));
  }
  if (r.failed) {
    error = "table of contents runs past the end of the file";
    return std::nullopt;
  }
  const size_t dataStart = r.pos;
  const size_t dataSize = body - dataStart;
  DecodedBundle out;
  out.version = stored;
  out.fileSize = bytes.size();
  uint64_t expectedOffset = 0;
  for (Row& row : rows) {
    // Offsets must follow on exactly, which rules out gaps and overlaps. The size is compared
    // first so that dataSize - row.size cannot wrap: with 100 data bytes, an entry of 40 may start
    // at 60 at the latest.
    if (row.offset != expectedOffset || row.size > dataSize || row.offset > dataSize - row.size) {
      error = "entry \"" + row.name + "\" lies outside the data area";
      return std::nullopt;
    }
    const uint8_t* p = bytes.data() + dataStart + row.offset;
    if (ContentChecksum64(p, row.size) != row.checksum) {
      error = "checksum mismatch in entry \"" + row.name + "\"";
      return std::nullopt;
    }
    if (!out.entries.empty()) {
      const BundleEntryView& prev = out.entries.back();
      // The order must be strictly rising, so two entries with the same name and type are refused
      // as well.
      if (!(prev.name < row.name || (prev.name == row.name && prev.type < row.type))) {
        error = "entries out of order at \"" + row.name + "\"";
        return std::nullopt;
      }
    }
    out.entries.push_back({std::move(row.name), std::move(row.type), {p, static_cast<size_t>(row.size)}});
    expectedOffset += row.size;
  }
  // The loop has shown that the entries are contiguous and inside the area, so any difference left
  // is unclaimed bytes at the end.
  if (expectedOffset != dataSize) {
    error = "data area holds " + std::to_string(dataSize - expectedOffset) + " bytes no entry claims";
    return std::nullopt;
  }
  // Moving the pointer leaves the buffer where it is, so the views stored above stay valid.
  out.bytes = std::move(file);
  return out;
}

std::shared_ptr<BundleBytes> BundleFile::ReadAll(const std::string& path, std::string& error,
                                                 std::atomic<float>* progress) {
  std::error_code ec;
  // The error_code overloads report trouble without throwing. A missing path passes this test and
  // fails at fopen instead.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    error = std::filesystem::is_directory(path, ec) ? "a folder, not a file" : "not a regular file";
    return nullptr;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = "cannot open the file";
    return nullptr;
  }
  std::fseek(f.get(), 0, SEEK_END);
  const long size = std::ftell(f.get());
  std::fseek(f.get(), 0, SEEK_SET);
  if (size < 0) {
    error = "cannot read the file's size";
    return nullptr;
  }
  // Tested before allocating, so an oversized file costs no memory. The cast is sound because
  // negative sizes have already returned.
  if (static_cast<unsigned long>(size) > kMaxFileBytes) {
    error = "file of " + std::to_string(size) + " bytes is larger than the limit of " + std::to_string(kMaxFileBytes);
    return nullptr;
  }
  std::shared_ptr<BundleBytes> out = BundleBytes::Allocate(static_cast<size_t>(size));
  if (!out) {
    error = "no memory for " + std::to_string(size) + " bytes";
    return nullptr;
  }
  constexpr size_t kChunk = 1 << 20;
  // Reading in 1 MiB steps lets progress move during a large file. A short read just continues
  // from done, while a read of nothing is a failure, for instance when the file shrank after it
  // was measured. With a size of 0 the body does not run, so the division by Size() never meets
  // zero.
  for (size_t done = 0; done < out->Size();) {
    const size_t n = std::fread(out->Data() + done, 1, std::min(kChunk, out->Size() - done), f.get());
    if (n == 0) {
      error = "read failed after " + std::to_string(done) + " bytes";
      return nullptr;
    }
    done += n;
    if (progress)
      progress->store(static_cast<float>(done) / static_cast<float>(out->Size()), std::memory_order_relaxed);
  }
  return out;
}

}  // namespace engine
