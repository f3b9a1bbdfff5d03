#pragma once
// A running 64-bit hash of what a frame would draw, so a frame equal to the last drawn one can be skipped.
// Words are mixed one at a time (multiply, rotate, multiply): fast enough to run over an interface's
// vertices every frame, and a collision between two different frames is out of reach in practice.
#include <cstdint>
#include <cstring>

namespace engine {

class FrameHash {
 public:
  void Add(uint64_t word) {
    word *= kMul1;
    word = (word << 31) | (word >> 33);
    h_ ^= word * kMul2;
    h_ = ((h_ << 27) | (h_ >> 37)) * 5 + 0x52dce729;
  }
  void Add(const void* pointer) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
  void AddFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Add(static_cast<uint64_t>(bits));
  }
  // Raw bytes (the caller keeps padding out).
  void AddBytes(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      Add(w);
    }
    uint64_t tail = bytes;
    for (; i < bytes; ++i) tail = (tail << 8) | p[i];
    Add(tail);
  }
  uint64_t Value() const { return h_; }

 private:
  static constexpr uint64_t kMul1 = 0x87c37b91114253d5ull, kMul2 = 0x4cf5ad432745937full;
  uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
