#pragma once
// The preference store of a session whose store file could not be opened at start (a full or read-only disk, a
// lock held too long, missing rights). It runs on memory, starting from everything the file had committed, and
// keeps trying to open the file: every few seconds on a thread of its own (where the build has threads), and at
// every Flush (pause and exit). Once the file opens, this session's changes are written into it in their order
// and every later call goes to the file. Nothing is set aside or given up: a file that still cannot be opened
// at the end is logged with the number of changes that could not be saved.
//
//   std::unique_ptr<PrefStore> prefs = ReopeningPrefStore::Open(dataDir);  // the file's store when it opens
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"

namespace engine {

class ReopeningPrefStore final : public PrefStore {
 public:
  // The SqlitePrefStore when the file opens now; otherwise a ReopeningPrefStore (never null).
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir,
                                         SqlitePrefStore::Journal journal = SqlitePrefStore::Journal::Wal);
  ~ReopeningPrefStore() override;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  std::string GetString(std::string_view key, std::string def = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  nlohmann::ordered_json Dump() const override;
  // Tries to open the file now (and writes what waits); then flushes the file's own waiting writes.
  void Flush() override;
  bool SaveProblem() const override;

  // The file's store once it opened; null before.
  SqlitePrefStore* File() const;

 private:
  ReopeningPrefStore(std::filesystem::path dataDir, SqlitePrefStore::Journal journal);
  struct Change {
    enum class Kind { Int, Text, Delete, DeleteAll };
    Kind kind;
    std::string key;
    std::variant<int32_t, std::string> value;
  };
  // The store calls go to, and whether it is the file. Caller holds mutex_.
  PrefStore& Current() const;
  void Record(Change change);
  void TryOpen();
  void RetryLoop();

  std::filesystem::path dataDir_;
  SqlitePrefStore::Journal journal_;
  std::mutex opening_;  // one attempt at a time; taken before mutex_
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  MemoryPrefStore memory_;
  std::vector<Change> changes_;  // this session's, for the file
  std::unique_ptr<SqlitePrefStore> file_;
  std::thread retry_;  // last: starts once the members above exist
};

}  // namespace engine
