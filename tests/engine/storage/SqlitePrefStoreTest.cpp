/*
 * Drives an SQLite-backed key-value store through real files in temporary folders, checking both
 * what it reads back and what it leaves on disk. Open ends in one of three ways here: a
 * file-backed store, a fresh file-backed store after a broken file was renamed, or a memory store
 * when the disk refuses writes. The tests tell these apart by the concrete type returned, the
 * captured log and the names and bytes of the files. Order matters: log capture starts before the
 * calls it judges, and a store is closed before its own files are snapshotted.
 */
#include "engine/storage/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqlitePrefStore;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

// Open falls back to a memory store instead of failing, so a working store alone does not prove
// that a file is behind it; the concrete type does. A null pointer also gives false.
bool IsSqlite(const std::unique_ptr<engine::PrefStore>& store) {
  return dynamic_cast<SqlitePrefStore*>(store.get()) != nullptr;
}

// Files in `dir` whose names start with "prefs.sqlite.corrupt-".
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) out.push_back(e.path());
  }
  // Directory iteration has no fixed order. After sorting, a name comes before the same name with
  // a suffix, so front() is the main file and not its "-wal" or "-journal" companion.
  std::sort(out.begin(), out.end());
  return out;
}

// Goes to SQLite directly, so tests can make files and rows that the store's own calls would not.
// Opening creates a missing file. The ASSERT returns from this helper only; the calling test runs
// on with the failure recorded.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast keeps
// the low 8 bits of each generated number.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// A store big enough to span many pages, so that cutting it leaves a damaged b-tree.
std::string ValidStoreBytes(const fs::path& dir) {
  {
    auto store = SqlitePrefStore::Open(dir);
    // 300 values of 500 bytes make at least 150,000 bytes, so half of the file is still far longer
    // than one 4096-byte page.
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
  }
  // Read only after the scope above has closed the store: with a write-ahead log, rows may be
  // missing from the main file until the last connection closes and copies them over.
  return ReadFile(dir / "prefs.sqlite");
}

TEST(SqlitePrefStore, ValuesSurviveCloseAndReopen) {
  for (auto journal : {SqlitePrefStore::Journal::Wal, SqlitePrefStore::Journal::Delete}) {
    TempDir dir;
    {
      auto store = SqlitePrefStore::Open(dir.path(), journal);
      ASSERT_TRUE(IsSqlite(store));
      store->SetString("USER_PROFILE_DATA", "{\"a\":1}");
      store->SetInt("VIBRATION", 2);
      // Set and then deleted, so the reopened store must show that the delete reached the disk
      // too, not just the writes.
      store->SetInt("gone", 1);
      store->DeleteKey("gone");
    }
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.sqlite"));
    auto store = SqlitePrefStore::Open(dir.path(), journal);
    ASSERT_TRUE(IsSqlite(store));
    EXPECT_EQ(store->GetString("USER_PROFILE_DATA"), "{\"a\":1}");
    EXPECT_EQ(store->GetInt("VIBRATION"), 2);
    EXPECT_FALSE(store->HasKey("gone"));
  }
}

// Forks a child that writes and then kills itself, and the parent reopens the same folder. The
// operating system outlives the child, so this covers the death of the process and not a power
// cut.
TEST(SqlitePrefStore, NothingIsLostWhenTheProcessIsKilledRightAfterASet) {
  TempDir dir;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The store is never closed: only what each call already put on disk can survive.
    auto store = SqlitePrefStore::Open(dir.path());
    store->SetString("progress", "level 7");
    store->SetInt("coins", 250);
    // SIGKILL can't be caught, so no destructor or exit handler gets to flush anything. The _exit
    // keeps the child from running on into the parent's checks should raise ever return.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves that the child got as far as the kill. An ordinary exit, such as the _exit(1) above,
  // would make the checks below meaningless. WTERMSIG may be read only once WIFSIGNALED holds.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(store));
  EXPECT_EQ(store->GetString("progress"), "level 7");
  EXPECT_EQ(store->GetInt("coins"), 250);
}

// Both handles stay open while each writes in turn, so a handle that answered from values loaded
// at Open would fail here.
TEST(SqlitePrefStore, TwoHandlesOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  auto game = SqlitePrefStore::Open(dir.path());
  auto tool = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(game) && IsSqlite(tool));
  game->SetInt("VisitedTime", 3);
  EXPECT_EQ(tool->GetInt("VisitedTime"), 3);
  tool->SetString("Lang", "de");
  EXPECT_EQ(game->GetString("Lang"), "de");
}

struct BrokenFileCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and a valid
  // piece of a GoogleTest name, without spaces or dashes.
  const char* name;
  // Builds the broken file in the given folder (which is empty).
  std::function<void(const fs::path& dir)> make;
};

class SqlitePrefStoreBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {};

// Runs one broken file through the whole recovery: Open renames it, logs errors and starts an
// empty store, and a second Open must then find an ordinary file with the new value in it.
TEST_P(SqlitePrefStoreBrokenFile, IsSetAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  GetParam().make(dir.path());
  // Recorded before Open, which moves whatever stands at this path. A folder has no bytes to
  // compare, so for that case only its kind is checked later.
  const bool wasFolder = fs::is_directory(file);
  const std::string original = wasFolder ? "" : ReadFile(file);

  engine::ScopedLogCapture log;
  auto store = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(store)) << "a fresh file can be made here";
  EXPECT_TRUE(log->Contains("is corrupt", LogLevel::Error));
  EXPECT_TRUE(log->Contains("prefs.sqlite.corrupt-", LogLevel::Error));

  const auto aside = SetAsideFiles(dir.path());
  ASSERT_FALSE(aside.empty());
  if (wasFolder) {
    EXPECT_TRUE(fs::is_directory(aside.front()));
  } else {
    EXPECT_EQ(ReadFile(aside.front()), original) << "the broken file is kept as it was";
  }

  // Nothing is salvaged from the broken file, even where part of it was a valid store, as in the
  // truncated case.
  EXPECT_TRUE(store->Keys().empty());
  store->SetString("after", "works");
  store.reset();
  // The first Open logged the corruption. Without this, those messages would still be there and
  // the last check would fail.
  log->Clear();
  store = SqlitePrefStore::Open(dir.path());
  EXPECT_EQ(store->GetString("after"), "works");
  EXPECT_FALSE(log->Contains("corrupt")) << "the fresh store opens cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefStoreBrokenFile,
    ::testing::Values(
        BrokenFileCase{"RandomBytes",
                       [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite", RandomBytes(8192, 1)); }},
        BrokenFileCase{"ShortText", [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite", "hello"); }},
        BrokenFileCase{"TruncatedDatabase",
                       [](const fs::path& dir) {
                         TempDir scratch;
                         // Built in a scratch folder so that the folder under test holds nothing
                         // but the damaged file.
                         const std::string bytes = ValidStoreBytes(scratch.path());
                         // The first half keeps the SQLite header, so the file still looks like a
                         // database; the damage is in the pages that are gone.
                         WriteFile(dir / "prefs.sqlite", bytes.substr(0, bytes.size() / 2));
                       }},
        BrokenFileCase{"PagesOverwritten",
                       [](const fs::path& dir) {
                         TempDir scratch;
                         std::string bytes = ValidStoreBytes(scratch.path());
                         const std::string noise = RandomBytes(bytes.size() / 2, 2);
                         // Leaves the first 4096 bytes, header included, as they were. With at
                         // least 150,000 bytes, the noise ends well before the end of the file, so
                         // the length does not change and only the content gives the damage away.
                         bytes.replace(4096, noise.size(), noise);
                         WriteFile(dir / "prefs.sqlite", bytes);
                       }},
        BrokenFileCase{"OtherSchema",
                       [](const fs::path& dir) {
                         // A sound database that belongs to something else: it has no prefs table,
                         // so it must not be taken over.
                         Exec(dir / "prefs.sqlite", "CREATE TABLE scores (id INTEGER PRIMARY KEY, points INTEGER);");
                       }},
        BrokenFileCase{"PrefsTableWithOtherColumns",
                       [](const fs::path& dir) {
                         // The table name is right and a version is set, but the columns are not
                         // the store's, so the name alone must not be enough.
                         Exec(dir / "prefs.sqlite",
                              "CREATE TABLE prefs (name TEXT, value TEXT); PRAGMA user_version = 1;");
                       }},
        BrokenFileCase{"NewerSchemaVersion",
                       [](const fs::path& dir) {
                         // The columns are the same as in the table that is adopted further down,
                         // so version 99 is the only reason to refuse this file.
                         Exec(dir / "prefs.sqlite",
                              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                              "PRAGMA user_version = 99;");
                       }},
        BrokenFileCase{"FolderInTheWay",
                       [](const fs::path& dir) { fs::create_directories(dir / "prefs.sqlite" / "inner"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite ties these companions to a database by name alone. Left behind, an old log or journal
// could be applied to the fresh file that takes over the name.
TEST(SqlitePrefStore, JournalOfASetAsideFileGoesWithIt) {
  TempDir dir;
  WriteFile(dir.path() / "prefs.sqlite", RandomBytes(4096, 3));
  WriteFile(dir.path() / "prefs.sqlite-wal", "stale log");
  WriteFile(dir.path() / "prefs.sqlite-journal", "stale journal");
  engine::ScopedLogCapture log;
  auto store = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(store));
  const auto aside = SetAsideFiles(dir.path());
  ASSERT_FALSE(aside.empty());
  const fs::path main = aside.front();
  EXPECT_EQ(ReadFile(main.string() + "-wal"), "stale log");
  EXPECT_EQ(ReadFile(main.string() + "-journal"), "stale journal");
  // Only the "-journal" name is checked, because the fresh store may have made a "-wal" of its own
  // by now.
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite-journal"));
  store->SetInt("x", 1);
  EXPECT_EQ(store->GetInt("x"), 1);
}

TEST(SqlitePrefStore, SecondSetAsideOfTheSameSecondGetsItsOwnName) {
  TempDir dir;
  for (unsigned seed : {4u, 5u}) {
    WriteFile(dir.path() / "prefs.sqlite", RandomBytes(4096, seed));
    engine::ScopedLogCapture log;
    // The returned store is destroyed at the end of this statement, so the file is closed before
    // the next round writes garbage over it.
    SqlitePrefStore::Open(dir.path());
  }
  const auto aside = SetAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  // The seeds differ, so different contents show that the second rename did not replace the first
  // file.
  EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST(SqlitePrefStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  TempDir dir;
  // A regular file in the middle of the path stops the folder from being made even for root, whom
  // permission bits would not stop.
  WriteFile(dir.path() / "blocker", "a file where the data folder should go");
  engine::ScopedLogCapture log;
  auto store = SqlitePrefStore::Open(dir.path() / "blocker" / "data");
  ASSERT_NE(dynamic_cast<engine::MemoryPrefStore*>(store.get()), nullptr);
  EXPECT_TRUE(log->Contains("using an in-memory store", LogLevel::Error));
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
}

TEST(SqlitePrefStore, UnwritableFolderFallsBackToMemoryWithTheSavedValues) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  for (auto journal : {SqlitePrefStore::Journal::Wal, SqlitePrefStore::Journal::Delete}) {
    TempDir dir;
    SqlitePrefStore::Open(dir.path(), journal)->SetString("Lang", "fr");
    // Read and search stay allowed, but nothing can be created or renamed in the folder. The
    // database can still be read, while the side files SQLite needs for writing can't be made.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    engine::ScopedLogCapture log;
    auto store = SqlitePrefStore::Open(dir.path(), journal);
    // Restored before the first ASSERT, which could return early and leave the temporary folder
    // impossible to empty.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_NE(dynamic_cast<engine::MemoryPrefStore*>(store.get()), nullptr);
    EXPECT_TRUE(log->Contains("using an in-memory store", LogLevel::Error));
    EXPECT_EQ(store->GetString("Lang"), "fr");
    EXPECT_TRUE(SetAsideFiles(dir.path()).empty()) << "a healthy file is not set aside";
  }
}

// A store whose last commits are still in its write-ahead log, as a killed game leaves it.
void MakeKilledStore(const fs::path& dir) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = SqlitePrefStore::Open(dir);
    store->SetString("pack_0", "{\"packUID\":\"pack_0\"}");
    store->SetInt("coins", 250);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
}

using storage_test::FaultyVfs;

struct DiskFaultCase {
  const char* name;
  FaultyVfs::Fault fault;
  // Used for the reopening under the fault. When killed is set, the first store comes from
  // MakeKilledStore, which does not take this value.
  SqlitePrefStore::Journal journal;
  bool killed;  // the last commits are still in the write-ahead log
};

class SqlitePrefStoreDiskFault : public ::testing::TestWithParam<DiskFaultCase> {};

// A disk that can't be written is not a broken store: the file stays as it is, nothing is written over it, and
// the session runs on memory from everything that was committed.
TEST_P(SqlitePrefStoreDiskFault, KeepsTheFileAndRunsOnMemoryWithEverythingCommitted) {
  const auto& c = GetParam();
  TempDir dir;
  if (c.killed) {
    MakeKilledStore(dir.path());
    // If the log were empty, the commits would be in the main file and the case would no longer
    // test recovery from the log.
    ASSERT_GT(fs::file_size(dir.path() / "prefs.sqlite-wal"), 0u) << "the commits are in the log";
  } else {
    auto store = SqlitePrefStore::Open(dir.path(), c.journal);
    store->SetString("pack_0", "{\"packUID\":\"pack_0\"}");
    store->SetInt("coins", 250);
  }
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(dir.path())) before[e.path().filename()] = ReadFile(e.path());

  engine::ScopedLogCapture log;
  {
    // Declared before the store and so destroyed after it: closing the store also happens under
    // the fault. Both snapshots are taken outside this scope.
    FaultyVfs vfs(c.fault);
    auto store = SqlitePrefStore::Open(dir.path(), c.journal);
    ASSERT_NE(dynamic_cast<engine::MemoryPrefStore*>(store.get()), nullptr);
    EXPECT_TRUE(log->Contains("using an in-memory store", LogLevel::Error));
    EXPECT_FALSE(log->Contains("corrupt"));
    EXPECT_EQ(store->GetString("pack_0"), "{\"packUID\":\"pack_0\"}");
    EXPECT_EQ(store->GetInt("coins"), 250);
    // Must stay in memory. If it reached the file, the comparison of the snapshots would show it.
    store->SetInt("coins", 1);
  }
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after[e.path().filename()] = ReadFile(e.path());
  // Comparing names and bytes together also catches leftover side files and renames, not just
  // changed content.
  EXPECT_EQ(after, before) << "no file is moved, made or changed";
}

// The killed cases exist only for the write-ahead log, since a rollback journal does not hold
// commits that are missing from the main file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefStoreDiskFault,
    ::testing::Values(
        DiskFaultCase{"FullWal", FaultyVfs::Fault::DiskFull, SqlitePrefStore::Journal::Wal, false},
        DiskFaultCase{"FullDelete", FaultyVfs::Fault::DiskFull, SqlitePrefStore::Journal::Delete, false},
        DiskFaultCase{"FullAfterKill", FaultyVfs::Fault::DiskFull, SqlitePrefStore::Journal::Wal, true},
        DiskFaultCase{"ReadOnlyWal", FaultyVfs::Fault::ReadOnly, SqlitePrefStore::Journal::Wal, false},
        DiskFaultCase{"ReadOnlyDelete", FaultyVfs::Fault::ReadOnly, SqlitePrefStore::Journal::Delete, false},
        DiskFaultCase{"ReadOnlyAfterKill", FaultyVfs::Fault::ReadOnly, SqlitePrefStore::Journal::Wal, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, ReadOnlyInspectionSeesTheLogAndTouchesNothing) {
  TempDir dir;
  MakeKilledStore(dir.path());
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(dir.path())) before[e.path().filename()] = ReadFile(e.path());
  std::string error;
  {
    auto store = SqlitePrefStore::OpenReadOnly(dir.path(), error);
    ASSERT_NE(store, nullptr) << error;
    // These values exist only in the log of the killed store, so the reader has to use the log and
    // still leave it in place.
    EXPECT_EQ(store->Dump().dump(), R"({"coins":250,"pack_0":"{\"packUID\":\"pack_0\"}"})");
  }
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after[e.path().filename()] = ReadFile(e.path());
  EXPECT_EQ(after, before);

  TempDir empty;
  EXPECT_EQ(SqlitePrefStore::OpenReadOnly(empty.path() / "none", error), nullptr);
  EXPECT_FALSE(fs::exists(empty.path() / "none"));
  WriteFile(empty.path() / "prefs.sqlite", "garbage");
  // Unlike Open, a read-only open reports a broken file by returning null; it neither renames it
  // nor starts a fresh one.
  EXPECT_EQ(SqlitePrefStore::OpenReadOnly(empty.path(), error), nullptr);
  EXPECT_EQ(ReadFile(empty.path() / "prefs.sqlite"), "garbage");
}

// A build that made the table and its version in two steps could be stopped between them; that file is ours.
TEST(SqlitePrefStore, TableWithoutItsVersionIsAdoptedNotSetAside) {
  TempDir dir;
  // No user_version is set, so it stays at SQLite's default of 0. The row shows that the table is
  // kept along with its contents.
  Exec(dir.path() / "prefs.sqlite",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
       "INSERT INTO prefs VALUES ('coins', 5);");
  engine::ScopedLogCapture log;
  auto store = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(store));
  EXPECT_FALSE(log->Contains("corrupt"));
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
}

// Another program holding the write lock must not stall the caller or lose the write.
TEST(SqlitePrefStore, SaveWhileAnotherProgramHoldsTheLockIsKeptAndWrittenLater) {
  TempDir dir;
  auto store = SqlitePrefStore::Open(dir.path());
  store->SetInt("coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  // In write-ahead mode this keeps other writers out but lets readers in, so the store can still
  // read the old coins value of 1 while its own write waits.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  engine::ScopedLogCapture log;
  store->SetInt("coins", 2);  // returns at once: the test thread itself holds the lock it waits on
  store->SetString("pack_0", "solved");
  store->DeleteKey("gone");
  EXPECT_EQ(store->GetInt("coins"), 2) << "the caller reads its own write";
  EXPECT_EQ(store->GetString("pack_0"), "solved");
  // The file still holds coins = 1, so the dump has to lay the waiting writes over the stored
  // rows. Deleting a key that was never there adds nothing.
  EXPECT_EQ(store->Dump().dump(), R"({"coins":2,"pack_0":"solved"})");
  EXPECT_FALSE(log->Contains("", LogLevel::Error));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  std::string error;
  std::string seen;
  // Polls for up to 400 × 25 ms, about 10 seconds, and stops at the first match. A separate reader
  // is used because the store itself would answer from its waiting writes; a failed open is simply
  // tried again.
  for (int i = 0; i < 400 && seen != R"({"coins":2,"pack_0":"solved"})"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    auto reader = SqlitePrefStore::OpenReadOnly(dir.path(), error);
    if (reader) seen = reader->Dump().dump();
  }
  EXPECT_EQ(seen, R"({"coins":2,"pack_0":"solved"})") << "the writer thread saved it once the lock was free";
}

TEST(SqlitePrefStore, WritesStillLockedAtCloseAreSavedWhenTheLockFreesSoon) {
  TempDir dir;
  auto store = SqlitePrefStore::Open(dir.path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("coins", 9);
  // The lock has to be released from a second thread, because the reset below blocks this one
  // while the store waits to save.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  store.reset();
  release.join();
  // Closed only after the join, since the thread uses this connection through a reference.
  sqlite3_close(other);
  EXPECT_EQ(SqlitePrefStore::Open(dir.path())->GetInt("coins"), 9);
}

struct ForeignValueCase {
  // An SQL literal pasted into the INSERT as it stands, so its form decides the stored type:
  // integer, real, blob or text.
  const char* sqlValue;
  int32_t expectedInt;       // GetInt with default -7
  std::string expectedText;  // GetString with default "def"
  bool warns;
  const char* dumped;
};

class SqlitePrefStoreForeignValue : public ::testing::TestWithParam<ForeignValueCase> {};

// Values no Set call can produce but another writer of the file could: read as defaults, never crash.
TEST_P(SqlitePrefStoreForeignValue, ReadsAsTheDefault) {
  TempDir dir;
  // Opened and closed at once, just to create the table that the INSERT needs.
  SqlitePrefStore::Open(dir.path());
  Exec(dir.path() / "prefs.sqlite",
       ("INSERT INTO prefs (key, value) VALUES ('k', " + std::string(GetParam().sqlValue) + ")").c_str());
  auto store = SqlitePrefStore::Open(dir.path());
  ASSERT_TRUE(IsSqlite(store));
  engine::ScopedLogCapture log;
  EXPECT_TRUE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", -7), GetParam().expectedInt);
  EXPECT_EQ(store->GetString("k", "def"), GetParam().expectedText);
  // Checked in both directions: the text case must not warn. Capture starts after Open, so the
  // warning comes from the reads.
  EXPECT_EQ(log->Contains("not a 32-bit integer or a text", LogLevel::Warning), GetParam().warns);
  EXPECT_EQ(store->Dump().dump(), std::string("{\"k\":") + GetParam().dumped + "}");
}

// 1099511627776 is 2^40, too big for 32 bits, so GetInt gives -7 while the dump keeps the whole
// number. 1.5 is not rounded, and a blob is dumped as null. The text '12' is not parsed as a
// number: GetInt gives -7, GetString gives "12".
INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefStoreForeignValue,
                         ::testing::Values(ForeignValueCase{"1099511627776", -7, "def", true, "1099511627776"},
                                           ForeignValueCase{"1.5", -7, "def", true, "1.5"},
                                           ForeignValueCase{"x'00ff'", -7, "def", true, "null"},
                                           ForeignValueCase{"'12'", -7, "12", false, "\"12\""}));

}  // namespace
