#pragma once
// Preference store kept in one SQLite file, "prefs.sqlite", in the data folder.
//
// Every Set/Delete is its own transaction and is on disk when the call returns, so killing the process right
// after a write loses nothing. The exceptions are a store locked by another program and a disk that refuses the
// write (full, read-only, failing): then the write is kept in memory (reads see it at once) and retried until it
// is in: by a writer thread (soon for a lock, every few seconds for the disk), and for the disk also at every
// later save and at Flush. So a save never stalls a frame on a lock and nothing is dropped on a full disk. At
// destruction it tries once more (waiting a few seconds for a lock) and logs an error if the writes still could
// not be made.
//
// Opening never fails the program. A file that SQLite calls corrupt (not a database, a failed quick check) or
// has a schema we don't know is logged as an error and moved aside as "prefs.sqlite.corrupt-<UTC time>" (with
// its journal files) and a fresh store is started. Anything else (an I/O error, a full or read-only disk, a lock
// held too long, missing rights) leaves the file where it is: Open logs an error and returns a MemoryPrefStore
// holding everything the file had committed, write-ahead log included, and writes nothing to the file.
//
// A stored value that is neither an integer that fits 32 bits nor a text (only possible when something else
// wrote the file) reads as the default with a warning. A failed write is logged as an error (once, until saving
// works again) and the file keeps the old value until the retry lands.
#include <filesystem>
#include <memory>

#include "engine/storage/PrefStore.h"

namespace engine {

class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Both are run with synchronous=FULL, so a commit is on disk when the call returns. WAL is the default: one
  // fsync of the log per commit, about 0.15 ms per Set against 0.8 ms for the rollback journal (which syncs the
  // journal and the database each time), and reads are 3x faster too (ext4, PrefStoreBench).
  enum class Journal {
    Wal,
    Delete,
  };

  // The store in `dataDir` (created when missing). Returns a SqlitePrefStore, or a MemoryPrefStore when the
  // file can't be used; never null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir, Journal journal = Journal::Wal);
  // The same, without the fallback: null, with `reason` set and nothing logged, when the file can't be used now.
  static std::unique_ptr<SqlitePrefStore> OpenFile(const std::filesystem::path& dataDir, Journal journal,
                                                   std::string& reason);
  // Copies what the store in `dataDir` has committed into `to`, reading without writing anything.
  static void CopyCommitted(const std::filesystem::path& dataDir, PrefStore& to);

  // For inspection: what the store in `dataDir` holds, read into memory without creating, locking or moving
  // anything. Null, with `error` set, when there is no store there or it cannot be read. Writes to the result
  // fail (logged).
  static std::unique_ptr<PrefStore> OpenReadOnly(const std::filesystem::path& dataDir, std::string& error);

  ~SqlitePrefStore() override;

  const std::filesystem::path& FilePath() const { return path_; }

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t def = 0) const override;
  std::string GetString(std::string_view key, std::string def = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  nlohmann::ordered_json Dump() const override;
  void Flush() override;
  bool SaveProblem() const override;
  // Writes kept in memory, waiting for a lock or the disk.
  size_t UnsavedWrites() const;

  struct Impl;

 private:
  SqlitePrefStore(std::filesystem::path path, std::unique_ptr<Impl> impl);

  std::filesystem::path path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
