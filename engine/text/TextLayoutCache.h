#pragma once
// Finished layouts by (font, text, style, box, scale), so an unchanged label costs a lookup per frame.
// Least recently used entries go first once the cache is full.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/text/TextLayoutResult.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct TextLayoutKey {
  uint32_t fontId = 0;
  uint32_t fontVersion = 0;  // of the whole fallback chain
  std::string text;
  TextStyle style;
  Vec2 box{0, 0};
  float pixelScale = 1;
  friend bool operator==(const TextLayoutKey&, const TextLayoutKey&) = default;
};

struct TextLayoutKeyHash {
  size_t operator()(const TextLayoutKey& k) const;
};

class TextLayoutCache {
 public:
  static constexpr size_t kCapacity = 1024;

  struct Entry {
    TextLayoutResult result;
    std::vector<uint64_t> sizes;  // atlas size keys the quads use
  };

  // Null when absent.
  const Entry* Find(const TextLayoutKey& key);
  void Store(TextLayoutKey key, Entry entry);
  void Clear();
  size_t Size() const { return map_.size(); }
  uint64_t Hits() const { return hits_; }
  uint64_t Misses() const { return misses_; }

 private:
  using Order = std::list<TextLayoutKey>;
  struct Slot {
    Entry entry;
    Order::iterator position;
  };
  Order order_;  // most recent first
  std::unordered_map<TextLayoutKey, Slot, TextLayoutKeyHash> map_;
  uint64_t hits_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace engine
