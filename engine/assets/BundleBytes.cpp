/*
 * Gets page-aligned anonymous memory from mmap, so that Release can drop single pages while the
 * object still owns the mapping, which the destructor unmaps whole.
 */
#include "engine/assets/BundleBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace engine {

std::shared_ptr<BundleBytes> BundleBytes::Allocate(size_t size) {
  // mmap refuses a length of zero, so an empty buffer has no mapping; a null result is left to
  // mean failure.
  if (size == 0) return std::shared_ptr<BundleBytes>(new BundleBytes(nullptr, 0));
  // Populated at once: the whole file is read into it next, and one bulk fault beats one per page.
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  return std::shared_ptr<BundleBytes>(new BundleBytes(static_cast<uint8_t*>(p), size));
}

std::shared_ptr<BundleBytes> BundleBytes::CopyOf(std::span<const uint8_t> bytes) {
  auto b = Allocate(bytes.size());
  if (b && !bytes.empty()) std::memcpy(b->data_, bytes.data(), bytes.size());
  return b;
}

BundleBytes::~BundleBytes() {
  if (data_) munmap(data_, size_);
}

void BundleBytes::Release(std::span<const uint8_t> range) const {
  if (!data_ || range.empty() || range.data() < data_ || range.data() + range.size() > data_ + size_) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(range.data());
  // The start rounds up and the end down, so pages shared with neighbouring bytes stay. With
  // 4096-byte pages, offsets 5000 to 13000 release only 8192 to 12288.
  const uintptr_t first = (from + page - 1) / page * page, last = (from + range.size()) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace engine
