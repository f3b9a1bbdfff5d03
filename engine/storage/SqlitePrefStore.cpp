#include "engine/storage/SqlitePrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "engine/core/BackgroundJob.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PersistentStorage.h"
#include "engine/storage/SqliteImage.h"
#include "engine/storage/TextEncoding.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// Opening may wait this long for another process's lock: start-up is not a frame.
constexpr int kOpenBusyTimeoutMs = 5000;
// A save that finds the store locked is kept in memory and retried this often by the writer thread.
constexpr auto kRetryInterval = std::chrono::milliseconds(50);
// A save the disk refused (full, read-only, failing) is retried this often, and at every later save and Flush.
constexpr auto kFailingRetryInterval = std::chrono::seconds(2);
// At close, how long the writes still waiting for a lock may wait before they are reported lost.
constexpr int kCloseBusyTimeoutMs = 5000;
// The value column has no declared type on purpose: without affinity SQLite keeps integers as integers and
// texts as texts, so "123" stored as a text stays a text. One transaction, so a kill while the store is being
// made leaves either nothing or a complete store.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a shared prepared statement ready for its next use, whatever path the caller returns by.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not the empty text.
  sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  const int n = sqlite3_column_bytes(s, column);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::string Quoted(std::string_view key) {
  std::string out = "\"";
  out += key;
  out += '"';
  return out;
}

// Why a file could not be used, which decides what Open does next.
enum class Fault {
  None,
  Corrupt,   // the file is there but is not a store we can read: move it aside and start fresh
  Unusable,  // we can't write here (rights, full disk, locked): fall back to memory
};

struct Attempt {
  DbPtr db;
  Fault fault = Fault::None;
  std::string reason;
};

bool IsCorruptionCode(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool IsBusyCode(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs `sql` and hands every row to `row`; returns the SQLite result code.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) row(stmt.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt Fail(Attempt a, Fault fault, std::string reason) {
  a.fault = fault;
  a.reason = std::move(reason);
  return a;
}

// Whether a non-empty regular file lacks the database header. Checked before SQLite sees the file: it would
// otherwise delete journal files lying next to it on close, and those belong with the file we set aside.
// A file we cannot even open for reading is an I/O problem, not a bad file.
bool LacksDatabaseHeader(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return false;
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  std::string head(kMagic.size(), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return true;
  return head != kMagic;
}

enum class Schema { Fresh, Ours, Unknown };

// Which schema the file has; `problem` describes an unknown one. Returns the SQLite result code.
int CheckSchema(sqlite3* db, Schema& schema, std::string& problem) {
  int version = -1;
  int objects = -1;
  int rc = Query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
  if (rc == SQLITE_OK) {
    rc = Query(db, "SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
  }
  if (rc != SQLITE_OK) return rc;
  if (version == 0 && objects == 0) {
    schema = Schema::Fresh;
    return SQLITE_OK;
  }
  // Version 0 with our table: made by a build that created the table and its version in two steps and was
  // stopped between them. The write probe in TryOpen sets the version.
  std::vector<std::pair<std::string, int>> columns;
  rc = Query(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid",
             [&](sqlite3_stmt* s) { columns.emplace_back(ColumnText(s, 0), sqlite3_column_int(s, 1)); });
  if (rc != SQLITE_OK) return rc;
  const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"value", 0}};
  schema = (version == kSchemaVersion || version == 0) && columns == expected ? Schema::Ours : Schema::Unknown;
  if (schema == Schema::Unknown) {
    problem = "unknown schema (version " + std::to_string(version) + ", " + std::to_string(objects) + " objects)";
  }
  return SQLITE_OK;
}

Attempt TryOpen(const fs::path& path, SqlitePrefStore::Journal journal) {
  Attempt a;
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (fs::exists(status) && fs::is_directory(status)) {
    return Fail(std::move(a), Fault::Corrupt, "a folder is in the way");
  }
  if (LacksDatabaseHeader(path)) return Fail(std::move(a), Fault::Corrupt, "file is not a database");
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  a.db.reset(raw);
  // Only what SQLite itself calls a bad file is corrupt; an I/O error, a full or read-only disk, a lock or
  // missing rights leave a file that may be perfectly good, so it stays where it is.
  auto fault = [](int code) { return IsCorruptionCode(code) ? Fault::Corrupt : Fault::Unusable; };
  if (rc != SQLITE_OK) {
    std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return Fail(std::move(a), fault(rc), msg);
  }
  sqlite3* db = a.db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  auto readFault = fault;

  std::string check;
  rc = Query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return Fail(std::move(a), readFault(rc), sqlite3_errmsg(db));
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // keep the log entry on one line
    return Fail(std::move(a), Fault::Corrupt, "quick check failed: " + check);
  }

  Schema schema = Schema::Unknown;
  std::string problem;
  rc = CheckSchema(db, schema, problem);
  if (rc != SQLITE_OK) return Fail(std::move(a), readFault(rc), sqlite3_errmsg(db));
  if (schema == Schema::Unknown) return Fail(std::move(a), Fault::Corrupt, problem);
  const bool fresh = schema == Schema::Fresh;

  // From here on a failure means we can't write, not that the file is bad.
  auto writeFault = fault;
  std::string mode;
  const char* modeSql =
      journal == SqlitePrefStore::Journal::Wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
  rc = Query(db, modeSql, [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return Fail(std::move(a), writeFault(rc), sqlite3_errmsg(db));
  const std::string wanted = journal == SqlitePrefStore::Journal::Wal ? "wal" : "delete";
  if (mode != wanted) {
    Log::Warning("Preference store " + path.string() + " runs in journal mode \"" + mode + "\" instead of \"" + wanted +
                 "\"");
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(std::move(a), writeFault(rc), sqlite3_errmsg(db));

  // Fresh: create the table. Existing: rewrite the version as a probe, so a folder we can read but not write in
  // (no room for the journal) is found now rather than at the first lost Set.
  rc = sqlite3_exec(db, fresh ? kCreateSchema : "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK || sqlite3_db_readonly(db, "main") == 1) {
    std::string msg = rc != SQLITE_OK ? sqlite3_errmsg(db) : "the file is read-only";
    return Fail(std::move(a), writeFault(rc), msg);
  }
  return a;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the store file and its journal files out of the way; the new name on success.
std::optional<fs::path> SetAside(const fs::path& path, std::string& error) {
  std::error_code ec;
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  fs::path aside = base;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A leftover journal would be replayed into the fresh file, so it goes with the file it belongs to.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path from = path.string() + suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, aside.string() + suffix, ec);
    if (ec) {
      Log::Error("Could not move " + from.string() + " aside (" + ec.message() + "); removing it");
      fs::remove(from, ec);
    }
  }
  return aside;
}

}  // namespace

// A write that found the store locked, kept until the writer thread gets it in.
struct PendingOp {
  enum class Kind { Set, Delete, DeleteAll };
  Kind kind = Kind::Set;
  std::string key;
  std::variant<int32_t, std::string> value;
};

struct SqlitePrefStore::Impl {
  explicit Impl(DbPtr database) : db(std::move(database)) {}

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) writer.join();
    std::lock_guard lock(mutex);
    if (pending.empty()) return;
    // The last chance: wait for the lock as long as a closing program reasonably can.
    sqlite3_busy_timeout(db.get(), kCloseBusyTimeoutMs);
    const int rc = FlushPending();
    if (rc != SQLITE_OK) {
      Log::Error("Could not save preferences (" + std::to_string(pending.size()) + " writes waiting for " +
                 (failing ? "the disk" : "the lock") + "): " + sqlite3_errstr(rc));
    }
  }

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      prepareError = sqlite3_errmsg(db.get());
    }
    statements.emplace_back(raw);
    return raw;
  }

  // Runs one write; the SQLite result code.
  int Apply(const PendingOp& op) {
    sqlite3_stmt* s = op.kind == PendingOp::Kind::Set ? set : op.kind == PendingOp::Kind::Delete ? del : delAll;
    StmtUse use(s);
    if (op.kind != PendingOp::Kind::DeleteAll) BindText(s, 1, op.key);
    if (op.kind == PendingOp::Kind::Set) {
      if (const auto* i = std::get_if<int32_t>(&op.value)) {
        sqlite3_bind_int(s, 2, *i);
      } else {
        BindText(s, 2, std::get<std::string>(op.value));
      }
    }
    const int rc = sqlite3_step(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Saves `op` at once, or keeps it in memory (reads see it) until it can be saved: a store locked by another
  // connection is waited for by the writer thread, so the caller never waits; a disk that refused is tried again
  // at this and every later save, at Flush and on a timer. Caller holds the mutex.
  void Submit(PendingOp op, std::string_view action) {
    if (pending.empty()) {
      const int rc = Apply(op);
      if (rc == SQLITE_OK) {
        PersistentStorage::Flush();
        return;
      }
      std::string subject(action);
      if (op.kind != PendingOp::Kind::DeleteAll) subject += " " + Quoted(op.key);
      Queue(std::move(op));
      if (IsBusyCode(rc)) {
        Log::Warning("Preference store is locked by another program; saving in the background");
      } else {
        ReportFailure(subject, sqlite3_errmsg(db.get()));
      }
      return;
    }
    Queue(std::move(op));
    if (failing) Retry();
  }

  void Queue(PendingOp op) {
    if (op.kind == PendingOp::Kind::DeleteAll) pending.clear();
    pending.push_back(std::move(op));
    // Without threads (the browser) the next save and Flush retry instead; there no other program holds the lock.
    if (!writer.joinable() && BackgroundJob::HasThreads()) writer = std::thread([this] { RetryLoop(); });
    wake.notify_all();
  }

  // One line when saving starts to fail, one when it works again; nothing for every retry in between.
  void ReportFailure(const std::string& subject, const std::string& reason) {
    if (failing) return;
    failing = true;
    Log::Error("Could not save preferences (" + subject + "): " + reason +
               "; keeping the changes in memory and retrying");
  }

  // Tries the queued writes now. Caller holds the mutex.
  void Retry() {
    if (pending.empty()) return;
    const int rc = FlushPending();
    if (rc == SQLITE_OK) {
      if (failing) Log::Info("Preferences saved again");
      failing = false;
    } else if (!IsBusyCode(rc)) {
      ReportFailure("background save", sqlite3_errstr(rc));
    }
  }

  // Writes every queued op in one transaction; the SQLite result code. Caller holds the mutex.
  int FlushPending() {
    int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const auto& op : pending) {
      rc = Apply(op);
      if (rc != SQLITE_OK) break;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
    pending.clear();
    PersistentStorage::Flush();
    return SQLITE_OK;
  }

  void RetryLoop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      wake.wait_for(lock, failing ? kFailingRetryInterval : kRetryInterval, [&] { return stopping; });
      if (stopping || pending.empty()) continue;
      Retry();
    }
  }

  // The newest queued op that decides `key`, or null when the file does.
  const PendingOp* PendingFor(std::string_view key) const {
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
      if (it->kind == PendingOp::Kind::DeleteAll || it->key == key) return &*it;
    }
    return nullptr;
  }

  // Hands the stored type (SQLITE_NULL when the key is missing) and the statement positioned on the value to fn.
  template <typename Fn>
  auto Read(std::string_view key, Fn&& fn) {
    StmtUse use(get);
    BindText(get, 1, key);
    const int rc = sqlite3_step(get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Log::Error("Could not read preference " + Quoted(key) + ": " + sqlite3_errmsg(db.get()));
    }
    return fn(rc == SQLITE_ROW ? sqlite3_column_type(get, 0) : SQLITE_NULL, get);
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::vector<PendingOp> pending;
  // The disk refused a write that is still in `pending` (not merely a lock).
  bool failing = false;
  bool stopping = false;
  DbPtr db;
  std::string prepareError;
  std::vector<StmtPtr> statements;  // declared after db, so they are finalized before it closes
  sqlite3_stmt* get = Prepare("SELECT value FROM prefs WHERE key = ?1");
  sqlite3_stmt* set = Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
  sqlite3_stmt* del = Prepare("DELETE FROM prefs WHERE key = ?1");
  sqlite3_stmt* delAll = Prepare("DELETE FROM prefs");
  sqlite3_stmt* keys = Prepare("SELECT key FROM prefs ORDER BY key");
  sqlite3_stmt* all = Prepare("SELECT key, value FROM prefs ORDER BY key");
  std::thread writer;  // started on the first locked save; joined by the destructor before anything goes
};

namespace {

// An in-memory, read-only connection holding what `path` had committed (its write-ahead log included); null
// with `error` set when there is nothing usable.
DbPtr OpenImage(const fs::path& path, std::string& error) {
  auto image = SqliteImage::Read(path, error);
  if (!image) return nullptr;
  sqlite3* raw = nullptr;
  sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
  DbPtr db(raw);
  if (!db) {
    error = "out of memory";
    return nullptr;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(image->size()));
  if (!buffer && !image->empty()) {
    error = "out of memory";
    return nullptr;
  }
  if (!image->empty()) std::memcpy(buffer, image->data(), image->size());
  int rc = sqlite3_deserialize(db.get(), "main", buffer, static_cast<sqlite3_int64>(image->size()),
                               static_cast<sqlite3_int64>(image->size()),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  std::string check;
  if (rc == SQLITE_OK) {
    rc = Query(db.get(), "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  }
  Schema schema = Schema::Unknown;
  std::string problem;
  if (rc == SQLITE_OK && check == "ok") rc = CheckSchema(db.get(), schema, problem);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db.get());
    return nullptr;
  }
  if (check != "ok") {
    error = "quick check failed";
    return nullptr;
  }
  if (schema != Schema::Ours) {
    error = schema == Schema::Fresh ? "the store is empty" : problem;
    return nullptr;
  }
  return db;
}

// Copies what a store we can't write still holds, so the session starts from everything that was committed.
void CopyRows(const fs::path& path, PrefStore& to) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string error;
  DbPtr db = OpenImage(path, error);
  if (!db) {
    Log::Error("Could not read the saved preferences in " + path.string() + ": " + error);
    return;
  }
  Query(db.get(), "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
    const std::string key = ColumnText(s, 0);
    if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
      to.SetString(key, ColumnText(s, 1));
    } else if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        to.SetInt(key, static_cast<int32_t>(v));
      }
    }
  });
}

std::unique_ptr<PrefStore> MemoryFallback(const fs::path& path, const std::string& reason) {
  Log::Error("Could not open the preference store " + path.string() + " (" + reason +
             "); using an in-memory store, preferences will not be saved");
  auto store = std::make_unique<MemoryPrefStore>();
  CopyRows(path, *store);
  return store;
}

using Row = std::variant<sqlite3_int64, double, std::string, std::monostate>;

// Every row of the file with the queued writes on top. Caller holds the mutex.
std::map<std::string, Row> Rows(SqlitePrefStore::Impl& impl) {
  std::map<std::string, Row> rows;
  StmtUse use(impl.all);
  sqlite3_stmt* s = impl.all;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto& slot = rows[ColumnText(s, 0)];
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER:
        slot = sqlite3_column_int64(s, 1);
        break;
      case SQLITE_TEXT:
        slot = ColumnText(s, 1);
        break;
      case SQLITE_FLOAT:
        slot = sqlite3_column_double(s, 1);
        break;
      default:
        slot = std::monostate{};
        break;
    }
  }
  if (rc != SQLITE_DONE) Log::Error(std::string("Could not list preferences: ") + sqlite3_errmsg(impl.db.get()));
  for (const auto& op : impl.pending) {
    if (op.kind == PendingOp::Kind::DeleteAll) {
      rows.clear();
    } else if (op.kind == PendingOp::Kind::Delete) {
      rows.erase(op.key);
    } else if (const auto* i = std::get_if<int32_t>(&op.value)) {
      rows[op.key] = sqlite3_int64{*i};
    } else {
      rows[op.key] = std::get<std::string>(op.value);
    }
  }
  return rows;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenFile(const fs::path& dataDir, Journal journal,
                                                           std::string& reason) {
  const fs::path path = dataDir / kFileName;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    reason = "cannot create the folder: " + ec.message();
    return nullptr;
  }

  Attempt a = TryOpen(path, journal);
  if (a.fault == Fault::Corrupt) {
    a.db.reset();  // closed before the rename, so nothing of it is written back
    std::string error;
    const auto aside = SetAside(path, error);
    if (!aside) {
      reason = a.reason + "; it could not be moved aside: " + error;
      return nullptr;
    }
    Log::Error("Preference store " + path.string() + " is corrupt (" + a.reason + "); moved it to " + aside->string() +
               " and started a fresh store");
    a = TryOpen(path, journal);
  }
  if (a.fault != Fault::None) {
    reason = a.reason;
    return nullptr;
  }
  // From now on a locked store is waited for by the writer thread, never by the caller.
  sqlite3_busy_timeout(a.db.get(), 0);
  auto impl = std::make_unique<Impl>(std::move(a.db));
  if (!impl->prepareError.empty()) {
    reason = impl->prepareError;
    return nullptr;
  }
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, std::move(impl)));
}

std::unique_ptr<PrefStore> SqlitePrefStore::Open(const fs::path& dataDir, Journal journal) {
  std::string reason;
  if (std::unique_ptr<SqlitePrefStore> store = OpenFile(dataDir, journal, reason)) return store;
  // Closed before the copy is read, so the file is as the last writer left it.
  return MemoryFallback(dataDir / kFileName, reason);
}

void SqlitePrefStore::CopyCommitted(const fs::path& dataDir, PrefStore& to) { CopyRows(dataDir / kFileName, to); }

std::unique_ptr<PrefStore> SqlitePrefStore::OpenReadOnly(const fs::path& dataDir, std::string& error) {
  const fs::path path = dataDir / kFileName;
  DbPtr db = OpenImage(path, error);
  if (!db) {
    error = path.string() + ": " + error;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(std::move(db));
  if (!impl->prepareError.empty()) {
    error = path.string() + ": " + impl->prepareError;
    return nullptr;
  }
  return std::unique_ptr<PrefStore>(new SqlitePrefStore(path, std::move(impl)));
}

SqlitePrefStore::SqlitePrefStore(fs::path path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}

SqlitePrefStore::~SqlitePrefStore() = default;

bool SqlitePrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  if (const PendingOp* op = impl_->PendingFor(key)) return op->kind == PendingOp::Kind::Set;
  return impl_->Read(key, [](int type, sqlite3_stmt*) { return type != SQLITE_NULL; });
}

int32_t SqlitePrefStore::GetInt(std::string_view key, int32_t def) const {
  std::lock_guard lock(impl_->mutex);
  if (const PendingOp* op = impl_->PendingFor(key)) {
    const auto* i = op->kind == PendingOp::Kind::Set ? std::get_if<int32_t>(&op->value) : nullptr;
    return i ? *i : def;
  }
  return impl_->Read(key, [&](int type, sqlite3_stmt* s) {
    if (type == SQLITE_NULL || type == SQLITE_TEXT) return def;
    if (type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 0);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(v);
      }
    }
    Log::Warning("Preference " + Quoted(key) + " holds a value that is not a 32-bit integer or a text; using " +
                 std::to_string(def));
    return def;
  });
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string def) const {
  std::lock_guard lock(impl_->mutex);
  if (const PendingOp* op = impl_->PendingFor(key)) {
    const auto* t = op->kind == PendingOp::Kind::Set ? std::get_if<std::string>(&op->value) : nullptr;
    return t ? *t : def;
  }
  return impl_->Read(key, [&](int type, sqlite3_stmt* s) {
    if (type == SQLITE_TEXT) return ColumnText(s, 0);
    if (type == SQLITE_BLOB || type == SQLITE_FLOAT) {
      Log::Warning("Preference " + Quoted(key) +
                   " holds a value that is not a 32-bit integer or a text; using the "
                   "default");
    }
    return def;
  });
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(impl_->mutex);
  impl_->Submit({PendingOp::Kind::Set, std::string(key), value}, "set");
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  impl_->Submit({PendingOp::Kind::Set, std::string(key), std::string(value)}, "set");
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  impl_->Submit({PendingOp::Kind::Delete, std::string(key), {}}, "delete");
}

void SqlitePrefStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->Submit({PendingOp::Kind::DeleteAll, {}, {}}, "delete all");
}

void SqlitePrefStore::Flush() {
  std::lock_guard lock(impl_->mutex);
  impl_->Retry();
}

bool SqlitePrefStore::SaveProblem() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->failing && !impl_->pending.empty();
}

size_t SqlitePrefStore::UnsavedWrites() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->pending.size();
}

std::vector<std::string> SqlitePrefStore::Keys() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> keys;
  for (const auto& entry : Rows(*impl_)) keys.push_back(entry.first);
  return keys;
}

nlohmann::ordered_json SqlitePrefStore::Dump() const {
  std::lock_guard lock(impl_->mutex);
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : Rows(*impl_)) {
    auto& slot = out[ToValidUtf8(key)];
    if (const auto* i = std::get_if<sqlite3_int64>(&value)) {
      slot = *i;
    } else if (const auto* d = std::get_if<double>(&value)) {
      slot = *d;
    } else if (const auto* t = std::get_if<std::string>(&value)) {
      slot = ToValidUtf8(*t);
    } else {
      slot = nullptr;  // a blob has no faithful JSON form; the key still shows
    }
  }
  return out;
}

}  // namespace engine
