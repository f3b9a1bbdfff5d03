// A disk that fills during play, or is full when the game starts: every change is kept, retried, and on disk once
// the disk has room again; nothing is set aside. The disk is a SQLite file system whose fault the test switches
// while the store stays open.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/ReopeningPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqlitePrefStore;
using storage_test::FaultyVfs;
using storage_test::TempDir;

struct DiskCase {
  const char* name;
  FaultyVfs::Fault fault;
  SqlitePrefStore::Journal journal;
};

class FullDiskTest : public ::testing::TestWithParam<DiskCase> {
 protected:
  void TearDown() override { FaultyVfs::Set(FaultyVfs::Fault::None); }
  // What a later session finds in the folder.
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> out;
    auto store = SqlitePrefStore::Open(dir.path(), GetParam().journal);
    for (const auto& key : store->Keys())
      out[key] = store->GetString(key, "<int " + std::to_string(store->GetInt(key)) + ">");
    return out;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir;
};

// The session goes on while the disk refuses: reads see every change, the log says so once, and the changes are
// saved at the next save after room is back (and by Flush, at pause and exit).
TEST_P(FullDiskTest, ChangesMadeWhileTheDiskRefusesAreSavedWhenItHasRoomAgain) {
  const DiskCase& c = GetParam();
  FaultyVfs vfs(FaultyVfs::Fault::None);
  {
    auto store = SqlitePrefStore::Open(dir.path(), c.journal);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    store->SetString("pack_0", "{\"puzzles\":1}");
    engine::ScopedLogCapture log;
    FaultyVfs::Set(c.fault);
    for (int i = 1; i <= 8; ++i)
      store->SetString("pack_" + std::to_string(i), "{\"puzzles\":" + std::to_string(i) + "}");
    store->SetInt("coins", 5);
    store->DeleteKey("pack_0");
    EXPECT_TRUE(store->SaveProblem());
    EXPECT_EQ(store->GetString("pack_8"), "{\"puzzles\":8}") << "reads see what waits";
    EXPECT_FALSE(store->HasKey("pack_0"));
    size_t errors = 0;
    for (const auto& r : log->Records()) errors += r.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "one line when saving starts to fail, not one per save";
    store->Flush();
    EXPECT_TRUE(store->SaveProblem()) << "still full";

    FaultyVfs::Set(FaultyVfs::Fault::None);
    store->SetString("pack_9", "{\"puzzles\":9}");  // the next save takes everything that waited with it
    EXPECT_FALSE(store->SaveProblem());
    EXPECT_TRUE(log->Contains("Preferences saved again", LogLevel::Info));
  }
  std::map<std::string, std::string> expected{{"coins", "<int 5>"}};
  for (int i = 1; i <= 9; ++i) expected["pack_" + std::to_string(i)] = "{\"puzzles\":" + std::to_string(i) + "}";
  EXPECT_EQ(Stored(), expected);
}

// Room comes back while nothing is saved: the pause's Flush (or the timer) lands the waiting changes.
TEST_P(FullDiskTest, FlushLandsTheWaitingChanges) {
  const DiskCase& c = GetParam();
  FaultyVfs vfs(FaultyVfs::Fault::None);
  {
    auto store = SqlitePrefStore::Open(dir.path(), c.journal);
    FaultyVfs::Set(c.fault);
    store->SetString("pack_1", "solved");
    FaultyVfs::Set(FaultyVfs::Fault::None);
    store->Flush();
    EXPECT_FALSE(store->SaveProblem());
  }
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"pack_1", "solved"}}));
}

// Full when the game starts: the session starts from what was committed, keeps this run's changes, opens the
// file once there is room and writes them into it. Nothing is moved aside.
TEST_P(FullDiskTest, AStoreThatCannotBeOpenedAtStartIsOpenedLaterWithTheRunsChanges) {
  const DiskCase& c = GetParam();
  SqlitePrefStore::Open(dir.path(), c.journal)->SetString("pack_0", "earlier");
  const std::vector<std::string> before = Files();
  FaultyVfs vfs(c.fault);
  {
    engine::ScopedLogCapture log;
    auto store = engine::ReopeningPrefStore::Open(dir.path(), c.journal);
    auto* reopening = dynamic_cast<engine::ReopeningPrefStore*>(store.get());
    ASSERT_NE(reopening, nullptr);
    EXPECT_TRUE(log->Contains("opening it again later", LogLevel::Error));
    EXPECT_EQ(store->GetString("pack_0"), "earlier");
    EXPECT_FALSE(store->SaveProblem());
    store->SetString("pack_1", "first");
    store->SetString("pack_1", "second");
    store->SetInt("coins", 3);
    EXPECT_TRUE(store->SaveProblem());
    store->Flush();
    EXPECT_EQ(reopening->File(), nullptr) << "still full";
    EXPECT_EQ(Files(), before) << "nothing is made or moved while the disk is full";

    FaultyVfs::Set(FaultyVfs::Fault::None);
    store->Flush();
    ASSERT_NE(reopening->File(), nullptr);
    EXPECT_FALSE(store->SaveProblem());
    store->SetString("pack_2", "after");
    EXPECT_EQ(store->GetString("pack_1"), "second");
  }
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{
                          {"coins", "<int 3>"}, {"pack_0", "earlier"}, {"pack_1", "second"}, {"pack_2", "after"}}));
  for (const auto& name : Files()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDiskTest,
    ::testing::Values(DiskCase{"FullWal", FaultyVfs::Fault::DiskFull, SqlitePrefStore::Journal::Wal},
                      DiskCase{"FullDelete", FaultyVfs::Fault::DiskFull, SqlitePrefStore::Journal::Delete},
                      DiskCase{"ReadOnlyWal", FaultyVfs::Fault::ReadOnly, SqlitePrefStore::Journal::Wal},
                      DiskCase{"ReadOnlyDelete", FaultyVfs::Fault::ReadOnly, SqlitePrefStore::Journal::Delete}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
