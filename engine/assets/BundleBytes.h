#pragma once
// The bytes of one bundle file, held once for as long as the bundle lives; its entries are views into them.
// They sit in anonymous pages of their own rather than a mapping of the file, so a file replaced on disk can
// never change bytes already verified, and the pages of an entry that is built and no longer needed can go
// back to the system while the rest stays.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class BundleBytes {
 public:
  // `size` bytes to read into (zeros); null when the memory cannot be had.
  static std::shared_ptr<BundleBytes> Allocate(size_t size);
  static std::shared_ptr<BundleBytes> CopyOf(std::span<const uint8_t> bytes);
  ~BundleBytes();
  BundleBytes(const BundleBytes&) = delete;
  BundleBytes& operator=(const BundleBytes&) = delete;

  uint8_t* Data() { return data_; }
  size_t Size() const { return size_; }
  std::span<const uint8_t> Span() const { return {data_, size_}; }
  // Hands back the whole pages inside `range`, a part of these bytes no one reads again (they read as zeros
  // if someone does).
  void Release(std::span<const uint8_t> range) const;

 private:
  BundleBytes(uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t* data_;
  size_t size_;
};

}  // namespace engine
