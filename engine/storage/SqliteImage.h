#pragma once
// Reads what a SQLite database file holds as of its last commit, including commits still in its write-ahead log,
// without writing anything next to it (no -shm, no -wal, no lock). For stores that can't be opened for writing
// (full or read-only disk) and for read-only inspection.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SqliteImage {
  // Larger files are refused: a preference store is a few hundred KB.
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  // The bytes of the database with every committed log frame applied and the header set to the rollback-journal
  // format, ready for sqlite3_deserialize. Nullopt, with `error` set, when the file is missing, unreadable or
  // too large. Log frames after the last valid commit (a torn write) are ignored, as SQLite itself does.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
