#pragma once
// Preference store that lives only as long as the object: the backend of tests, and the fallback when no store
// file can be made.
#include <map>
#include <mutex>
#include <variant>

#include "engine/storage/PrefStore.h"

namespace engine {

class MemoryPrefStore final : public PrefStore {
 public:
  MemoryPrefStore() = default;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  std::string GetString(std::string_view key, std::string def = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  nlohmann::ordered_json Dump() const override;

 private:
  using Value = std::variant<int32_t, std::string>;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
