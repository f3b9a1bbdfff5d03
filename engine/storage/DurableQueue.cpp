/*
 * Stores text items in one SQLite table, in the order of their ids, so that they survive a
 * restart. Peek reads the oldest items without removing them; the caller passes their ids to
 * Remove once it is done with them, so an interruption in between leaves them queued. TrimTo drops
 * the oldest items when there are too many. Methods prepare their statements afresh, and failures
 * are logged and returned as plain values rather than thrown.
 */
#include "engine/storage/DurableQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/log/Log.h"

namespace engine {

namespace {

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A table name can't be bound as a parameter and is pasted into the SQL text, so only letters,
// digits and underscores pass, starting with a letter.
bool IsTableName(std::string_view name) {
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  // sqlite_ names belong to SQLite itself.
  return name.substr(0, 7) != "sqlite_";
}

}  // namespace

struct DurableQueue::Impl {
  std::unique_ptr<sqlite3, DbCloser> db;
  std::string table;
  std::string label;  // for log lines

  // Null after a failure, which is already logged; callers must check before they bind or step.
  StmtPtr Prepare(const std::string& sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      Log::Error("Queue " + label + ": " + sqlite3_errmsg(db.get()));
      return nullptr;
    }
    return StmtPtr(raw);
  }
  bool Exec(const std::string& sql) const {
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("Queue " + label + ": " + sqlite3_errmsg(db.get()));
    return false;
  }
};

std::unique_ptr<DurableQueue> DurableQueue::Open(const std::filesystem::path& file, std::string_view table,
                                                 std::string& error, bool createFile) {
  if (!IsTableName(table)) {
    error = "refused table name \"" + std::string(table) + "\"";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->table = std::string(table);
  impl->label = file.filename().string() + "/" + impl->table;
  sqlite3* raw = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so one queue must not be used by two
  // threads at once.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createFile ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite usually returns a handle even when opening fails. Taking ownership before the check
  // closes it on that path too, after its message has been copied.
  impl->db.reset(raw);
  if (rc != SQLITE_OK) {
    error = file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // AUTOINCREMENT: ids are never handed out twice, even after the newest items were removed.
  const std::string create = "PRAGMA synchronous = FULL; CREATE TABLE IF NOT EXISTS " + impl->table +
                             " (id INTEGER PRIMARY KEY AUTOINCREMENT, payload TEXT NOT NULL)";
  // SQLite may open a write-protected file read-only in spite of the flags, and CREATE TABLE IF
  // NOT EXISTS still succeeds when the table is there. The second test catches that now instead of
  // at the first Push.
  if (sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_db_readonly(raw, "main") == 1) {
    error = file.string() + ": " + (sqlite3_db_readonly(raw, "main") == 1 ? "read-only" : sqlite3_errmsg(raw));
    return nullptr;
  }
  return std::unique_ptr<DurableQueue>(new DurableQueue(std::move(impl)));
}

DurableQueue::DurableQueue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DurableQueue::~DurableQueue() = default;

int64_t DurableQueue::Push(std::string_view payload) {
  StmtPtr s = impl_->Prepare("INSERT INTO " + impl_->table + " (payload) VALUES (?)");
  if (!s) return -1;
  // A null pointer would be bound as SQL NULL and break NOT NULL, so an empty view is bound as "".
  // SQLITE_STATIC makes no copy, which works because the statement is finalized before payload can
  // go away.
  sqlite3_bind_text64(s.get(), 1, payload.data() ? payload.data() : "", payload.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (sqlite3_step(s.get()) != SQLITE_DONE) {
    Log::Error("Queue " + impl_->label + ": item not stored: " + sqlite3_errmsg(impl_->db.get()));
    return -1;
  }
  return sqlite3_last_insert_rowid(impl_->db.get());
}

std::vector<DurableQueue::Item> DurableQueue::Peek(size_t maxItems, size_t maxBytes) const {
  std::vector<Item> out;
  if (maxItems == 0) return out;
  StmtPtr s = impl_->Prepare("SELECT id, payload FROM " + impl_->table + " ORDER BY id LIMIT ?");
  if (!s) return out;
  // Capped because a larger size_t would turn negative, and SQLite takes a negative LIMIT as no
  // limit.
  sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(std::min<size_t>(maxItems, INT64_MAX)));
  size_t bytes = 0;
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    const auto n = static_cast<size_t>(sqlite3_column_bytes(s.get(), 1));
    // The first item is taken whatever its size, or one larger than maxBytes would block the queue
    // for good. With maxBytes 100 and items of 40, 50 and 30 bytes, the first two are returned,
    // since 120 is too much.
    if (!out.empty() && bytes + n > maxBytes) break;
    bytes += n;
    out.push_back({sqlite3_column_int64(s.get(), 0), p ? std::string(p, n) : std::string()});
  }
  return out;
}

bool DurableQueue::Remove(const std::vector<int64_t>& ids) {
  if (ids.empty()) return true;
  // Takes the write lock at the start, so any waiting happens here and not halfway through. The
  // ids then go together or not at all.
  if (!impl_->Exec("BEGIN IMMEDIATE")) return false;
  StmtPtr s = impl_->Prepare("DELETE FROM " + impl_->table + " WHERE id = ?");
  bool ok = s != nullptr;
  for (size_t i = 0; ok && i < ids.size(); ++i) {
    sqlite3_bind_int64(s.get(), 1, ids[i]);
    // An id that is no longer in the table deletes no row and still counts as success, so
    // repeating a Remove does no harm.
    ok = sqlite3_step(s.get()) == SQLITE_DONE;
    sqlite3_reset(s.get());
  }
  if (ok && impl_->Exec("COMMIT")) return true;
  Log::Error("Queue " + impl_->label + ": items not removed: " + sqlite3_errmsg(impl_->db.get()));
  // A failed step or COMMIT can leave the transaction open, and the next BEGIN would then be
  // refused.
  sqlite3_exec(impl_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

size_t DurableQueue::TrimTo(size_t maxItems) {
  const size_t before = Size();
  if (before <= maxItems) return 0;
  // With 10 items and maxItems 7, the 3 lowest ids go.
  StmtPtr s = impl_->Prepare("DELETE FROM " + impl_->table + " WHERE id IN (SELECT id FROM " + impl_->table +
                             " ORDER BY id LIMIT ?)");
  if (!s) return 0;
  sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(before - maxItems));
  if (sqlite3_step(s.get()) != SQLITE_DONE) {
    Log::Error("Queue " + impl_->label + ": not trimmed: " + sqlite3_errmsg(impl_->db.get()));
    return 0;
  }
  return static_cast<size_t>(sqlite3_changes(impl_->db.get()));
}

size_t DurableQueue::Size() const {
  StmtPtr s = impl_->Prepare("SELECT count(*) FROM " + impl_->table);
  // 0 can also mean that the count failed; TrimTo then removes nothing.
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return static_cast<size_t>(sqlite3_column_int64(s.get(), 0));
}

}  // namespace engine
