/*
 * Rebuilds a database's last committed state in memory from the main file and its write-ahead log.
 * Read loads both files whole, and ApplyLog then copies log pages over the image, one transaction
 * at a time. A log whose header fails its checks changes nothing, and a bad frame ends the replay
 * at the last commit before it.
 */
#include "engine/storage/SqliteImage.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWalMagic = 0x377f0682;  // low bit set: checksums over big-endian words
constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;

std::optional<std::string> ReadWhole(const fs::path& file, size_t limit, std::string& error) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  if (size > limit) {
    error = "larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// The uint8_t casts keep bytes of 0x80 and up from being sign-extended where char is signed. Bytes
// 00 00 10 00 give 4096 here and 1048576 in Little32.
uint32_t Big32(const std::string& b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 3])};
}

uint32_t Little32(const std::string& b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at + 3])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 2])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 1])} << 8) | uint32_t{static_cast<uint8_t>(b[at])};
}

// The log's running checksum over `n` bytes (a multiple of 8) from `at`.
void Checksum(const std::string& b, size_t at, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
  // Each step takes two words, and s1 adds the s0 just updated, so the order of the two lines
  // matters. The sums carry on from the caller's values, which chains every frame to all those
  // before it.
  for (size_t i = at; i < at + n; i += 8) {
    s0 += (bigEndian ? Big32(b, i) : Little32(b, i)) + s1;
    s1 += (bigEndian ? Big32(b, i + 4) : Little32(b, i + 4)) + s0;
  }
}

// Applies the committed frames of `wal` to `image`.
void ApplyLog(const std::string& wal, std::string& image) {
  // Masking the low bit accepts both byte-order variants of the magic. That bit only affects the
  // checksum words; header fields are big-endian either way.
  if (wal.size() < kWalHeader || (Big32(wal, 0) & ~1u) != kWalMagic) return;
  const bool bigEndian = (Big32(wal, 0) & 1u) != 0;
  const uint32_t pageSize = Big32(wal, 8);
  // The last test passes only powers of two: 4096 & 4095 is 0, while 5000 & 4999 is not.
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return;
  uint32_t s0 = 0, s1 = 0;
  Checksum(wal, 0, 24, bigEndian, s0, s1);
  if (s0 != Big32(wal, 24) || s1 != Big32(wal, 28)) return;
  const uint32_t salt1 = Big32(wal, 16), salt2 = Big32(wal, 20);

  std::string pending = image;  // frames of the transaction being read, published at its commit frame
  // Only whole frames are visited. With 4096-byte pages they start at 32, 4152, 8272 and so on.
  for (size_t at = kWalHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
    const uint32_t page = Big32(wal, at);
    const uint32_t commitPages = Big32(wal, at + 4);
    // Salts that differ from the header's mark frames left from before the log was restarted.
    if (page == 0 || Big32(wal, at + 8) != salt1 || Big32(wal, at + 12) != salt2) break;
    // Covers only the page number and commit size, then the page data; the salts and the stored
    // sums are left out. It must run for each frame in order, or later sums won't match.
    Checksum(wal, at, 8, bigEndian, s0, s1);
    Checksum(wal, at + kFrameHeader, pageSize, bigEndian, s0, s1);
    if (s0 != Big32(wal, at + 16) || s1 != Big32(wal, at + 20)) break;
    // Pages count from 1: page 3 of 4096 bytes starts at 8192.
    const size_t offset = size_t{page - 1} * pageSize;
    if (offset + pageSize > SqliteImage::kMaxBytes) break;
    if (pending.size() < offset + pageSize) pending.resize(offset + pageSize, '\0');
    pending.replace(offset, pageSize, wal, at + kFrameHeader, pageSize);
    if (commitPages != 0) {
      // A non-zero commit field is the database size in pages after the commit, so this can also
      // shrink the image: 5 pages of 4096 make 20480 bytes.
      pending.resize(size_t{commitPages} * pageSize, '\0');
      image = pending;
    }
  }
}

}  // namespace

std::optional<std::string> SqliteImage::Read(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = fs::exists(file, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  auto image = ReadWhole(file, kMaxBytes, error);
  if (!image) return std::nullopt;
  // The suffix goes after the full name, so "a.db" has its log in "a.db-wal".
  const fs::path walPath = file.string() + "-wal";
  if (fs::is_regular_file(walPath, ec)) {
    std::string walError;
    if (auto wal = ReadWhole(walPath, kMaxBytes, walError)) ApplyLog(*wal, *image);
  }
  // Bytes 18 and 19 say which journal the file uses; an image in memory can only use the rollback journal.
  if (image->size() >= 20) (*image)[18] = (*image)[19] = 1;
  return image;
}

}  // namespace engine
