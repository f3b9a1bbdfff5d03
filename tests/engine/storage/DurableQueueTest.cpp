/*
 * Checks a queue of payloads kept in a SQLite table: order, limits on reading, trimming, and what
 * survives closing and reopening the file. Each test works in its own temporary folder, and the
 * fixture's Open creates the database on first use. Tests about persistence put the first
 * connection in an inner block, so that it is closed before the file is opened again.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/DurableQueue.h"
#include "engine/storage/SqlitePrefStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::DurableQueue;

std::vector<std::string> Payloads(const std::vector<DurableQueue::Item>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.payload);
  return out;
}

class DurableQueueTest : public ::testing::Test {
 protected:
  std::unique_ptr<DurableQueue> Open(std::string_view table = "events") {
    std::string error;
    auto q = DurableQueue::Open(file, table, error, /*createFile=*/true);
    EXPECT_TRUE(q) << error;
    return q;
  }
  storage_test::TempDir dir;
  // Declared after dir because its initialiser calls dir.path(), and members are initialised in
  // declaration order.
  std::filesystem::path file = dir.path() / "queue.sqlite";
};

TEST_F(DurableQueueTest, KeepsOrderAcrossReopenAndNeverReusesAnId) {
  int64_t last = 0;
  {
    auto q = Open();
    for (const char* p : {"a", "b", "c", "d"}) {
      const int64_t id = q->Push(p);
      EXPECT_GT(id, last);
      last = id;
    }
    ASSERT_TRUE(q->Remove({q->Peek(1)[0].id}));
    // With "d" gone, the highest id left in the table is that of "c". An id computed from the
    // remaining rows would repeat the one "d" had, so the push after reopening must still exceed
    // last.
    ASSERT_TRUE(q->Remove({last}));  // the newest: its id must still not come back
  }
  auto q = Open();
  EXPECT_EQ(q->Size(), 2u);
  EXPECT_EQ(Payloads(q->Peek(10)), (std::vector<std::string>{"b", "c"}));
  EXPECT_GT(q->Push("e"), last);
  EXPECT_EQ(Payloads(q->Peek(10)), (std::vector<std::string>{"b", "c", "e"}));
}

TEST_F(DurableQueueTest, PeekLimitsItemsAndBytesButAlwaysGivesTheFirst) {
  auto q = Open();
  const std::string quotes = "quotes ' \" and ; DROP TABLE events; --";
  q->Push(std::string(100, 'x'));
  q->Push(quotes);
  // The length is given explicitly because construction from a plain C string would stop at the
  // NUL after three characters.
  q->Push(std::string("nul\0inside", 10));
  EXPECT_EQ(q->Peek(2).size(), 2u);
  EXPECT_EQ(q->Peek(10, 10).size(), 1u);  // larger than the limit, but first
  EXPECT_EQ(q->Peek(10, 100 + quotes.size()).size(), 2u);
  // The third payload is exactly 10 bytes long, so this limit equals the total of all three and
  // shows that the byte limit is inclusive.
  EXPECT_EQ(q->Peek(10, 100 + quotes.size() + 10).size(), 3u);
  EXPECT_EQ(q->Peek(0).size(), 0u);
  const auto all = q->Peek(10);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].payload, quotes);
  EXPECT_EQ(all[2].payload, std::string("nul\0inside", 10));
}

TEST_F(DurableQueueTest, TrimDropsTheOldest) {
  auto q = Open();
  for (int i = 0; i < 7; ++i) q->Push(std::to_string(i));
  // Seven items cut to three means four removed, and the return value counts the removed ones.
  // Trimming to 5 afterwards finds only three items and removes none.
  EXPECT_EQ(q->TrimTo(3), 4u);
  EXPECT_EQ(Payloads(q->Peek(10)), (std::vector<std::string>{"4", "5", "6"}));
  EXPECT_EQ(q->TrimTo(5), 0u);
}

TEST_F(DurableQueueTest, RefusesBadTableNamesAndAMissingFileUnlessAskedToCreateIt) {
  for (const char* bad : {"", "1abc", "a b", "x; DROP TABLE prefs", "sqlite_master", "a-b", "\"q\""}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(DurableQueue::Open(file, bad, error, true));
    EXPECT_NE(error.find("refused table name"), std::string::npos);
  }
  std::string error;
  // Without the createFile argument a missing file is an error, and the failed attempt must not
  // leave an empty database behind.
  EXPECT_FALSE(DurableQueue::Open(dir.path() / "absent.sqlite", "events", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent.sqlite"));
}

TEST_F(DurableQueueTest, SharesThePreferenceStoreFileWithoutDisturbingIt) {
  {
    auto prefs = engine::SqlitePrefStore::Open(dir.path());
    prefs->SetString("USER_PROFILE_DATA", "kept");
    std::string error;
    // The preference store has already created the file, so the queue can open it without asking
    // for creation.
    auto q = DurableQueue::Open(dir.path() / engine::SqlitePrefStore::kFileName, "analytics_queue", error);
    ASSERT_TRUE(q) << error;
    q->Push("event");
    prefs->SetInt("n", 7);  // both connections write the one file
  }
  engine::ScopedLogCapture cap;
  auto prefs = engine::SqlitePrefStore::Open(dir.path());
  EXPECT_FALSE(cap->Contains("corrupt"));
  EXPECT_EQ(prefs->GetString("USER_PROFILE_DATA"), "kept");
  EXPECT_EQ(prefs->GetInt("n"), 7);
  std::string error;
  auto q = DurableQueue::Open(dir.path() / engine::SqlitePrefStore::kFileName, "analytics_queue", error);
  ASSERT_TRUE(q) << error;
  EXPECT_EQ(Payloads(q->Peek(10)), (std::vector<std::string>{"event"}));
}

}  // namespace
