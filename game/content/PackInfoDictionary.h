#pragma once
// Pack UID -> pack, iterated in insertion (catalogue) order; lookups by UID are hashed.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/content/PackInfo.h"

namespace Vantora {

class PackInfoDictionary {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<ShardgramTypeDefs::Puzzles::PackInfo>>;

  // False (and nothing changes) when the key is present already.
  bool Add(const std::string& key, std::shared_ptr<ShardgramTypeDefs::Puzzles::PackInfo> pack) {
    if (index_.count(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(pack));
    return true;
  }
  ShardgramTypeDefs::Puzzles::PackInfo* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
  }
  bool Contains(const std::string& key) const { return index_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace Vantora
