/*
 * Pairs a hash map of finished layouts with a recency list of their keys. Each slot stores the
 * list position of its own key, so a hit or an overwrite moves that key to the front without a
 * search, and eviction takes its victim from the back. Map and list must change together, one list
 * node per entry.
 */
#include "engine/text/TextLayoutCache.h"

#include <bit>
#include <functional>

namespace engine {
namespace {

void Mix(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
size_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

size_t TextLayoutKeyHash::operator()(const TextLayoutKey& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  Mix(h, k.fontId);
  Mix(h, k.fontVersion);
  Mix(h, Bits(k.style.size));
  Mix(h, Bits(k.style.lineSpacing));
  // Both enums run 0 to 2, so the factor 4 keeps pairs distinct: Center with Bottom gives 1 * 4 +
  // 2 = 6.
  Mix(h, static_cast<size_t>(k.style.align.horizontal) * 4 + static_cast<size_t>(k.style.align.vertical));
  Mix(h, (k.style.wrap ? 1u : 0u) | (k.style.bestFit ? 2u : 0u));
  Mix(h, Bits(k.style.minSize));
  Mix(h, Bits(k.style.maxSize));
  Mix(h, Bits(k.box.x));
  Mix(h, Bits(k.box.y));
  Mix(h, Bits(k.pixelScale));
  return h;
}

const TextLayoutCache::Entry* TextLayoutCache::Find(const TextLayoutKey& key) {
  auto it = map_.find(key);
  if (it == map_.end()) {
    ++misses_;
    return nullptr;
  }
  ++hits_;
  // Splicing relinks the node without copying the key, so the stored iterator stays valid.
  order_.splice(order_.begin(), order_, it->second.position);
  return &it->second.entry;
}

void TextLayoutCache::Store(TextLayoutKey key, Entry entry) {
  auto it = map_.find(key);
  if (it != map_.end()) {
    it->second.entry = std::move(entry);
    order_.splice(order_.begin(), order_, it->second.position);
    return;
  }
  while (map_.size() >= kCapacity && !order_.empty()) {
    map_.erase(order_.back());
    order_.pop_back();
  }
  // The list copies the key before the map takes it by move.
  order_.push_front(key);
  map_.emplace(std::move(key), Slot{std::move(entry), order_.begin()});
}

void TextLayoutCache::Clear() {
  map_.clear();
  order_.clear();
}

}  // namespace engine
