#pragma once
// The key-value preference store the game keeps its progress and small settings in. A key holds either a
// 32-bit integer or a text; writing one type over the other replaces the value and its type.
//
// Reads are forgiving: a missing key, or a key that holds the other type, returns the caller's default and logs
// nothing (a typed miss is normal use, not an error). So GetInt on a key that holds a text returns `def`, and
// GetString on a key that holds an integer returns `def`; neither converts.
//
// Keys and texts are arbitrary byte strings, normally UTF-8; quotes, NULs and the empty key are all fine.
// Every call may be made from any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // `def` when the key is missing or holds a text.
  virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
  // `def` when the key is missing or holds an integer.
  virtual std::string GetString(std::string_view key, std::string def = "") const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Deleting a missing key is a no-op.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key, sorted by byte value.
  virtual std::vector<std::string> Keys() const = 0;
  // The whole store as one object, keys sorted by byte value: integers as numbers, texts as strings. Bytes that
  // are not valid UTF-8 (in keys or texts) are replaced by U+FFFD so the result can always be serialised.
  virtual nlohmann::ordered_json Dump() const = 0;

  // Stores that keep writes the disk refused: try them again now (at pause and before exit).
  virtual void Flush() {}
  // Some writes could not be saved and are only in memory for now (a full or failing disk, a store that could
  // not be opened), so the player may be told.
  virtual bool SaveProblem() const { return false; }

 protected:
  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
};

}  // namespace engine
