/*
 * Keeps preferences in a sorted map guarded by one mutex, each value a variant of integer or text.
 * Each method holds the lock for its whole run and returns copies, so no caller keeps a reference
 * into the map. The mutex isn't recursive, so a method that holds it must not call another one
 * here.
 */
#include "engine/storage/MemoryPrefStore.h"

#include "engine/storage/TextEncoding.h"

namespace engine {

bool MemoryPrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // get_if gives null when the key holds a text, so a read of the wrong type ends in `def` just as
  // a missing key does.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  // Replaces the whole variant, so an integer written over a text changes the type too.
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
}

std::vector<std::string> MemoryPrefStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

nlohmann::ordered_json MemoryPrefStore::Dump() const {
  std::lock_guard lock(mutex_);
  // Made an object explicitly, so an empty store dumps as {} and not null. ordered_json keeps
  // insertion order, which here is the map's byte order.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out[ToValidUtf8(key)] = *i;
    } else {
      out[ToValidUtf8(key)] = ToValidUtf8(std::get<std::string>(value));
    }
  }
  return out;
}

}  // namespace engine
