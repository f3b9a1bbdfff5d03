// Behaviour every preference backend must share; run over each of them.
#include "engine/storage/PrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "tests/engine/storage/TempDir.h"

namespace {

using engine::LogLevel;
using engine::PrefStore;

// Wraps the in-memory store with no resources of its own, so the two type-list entries offer the
// same Make() call to the fixture.
struct MemoryBackend {
  std::unique_ptr<PrefStore> Make() { return std::make_unique<engine::MemoryPrefStore>(); }
};

// Owns the folder that holds its database file, so the file lives as long as the backend object
// does.
struct SqliteBackend {
  storage_test::TempDir dir;
  std::unique_ptr<PrefStore> Make() {
    auto store = engine::SqlitePrefStore::Open(dir.path());
    // Open can hand back a memory store when the disk is unusable. Without this check the SQLite
    // run would quietly test the memory store a second time.
    EXPECT_NE(dynamic_cast<engine::SqlitePrefStore*>(store.get()), nullptr) << "fell back to memory";
    return store;
  }
};

template <typename Backend>
class PrefStoreTest : public ::testing::Test {
 protected:
  // Must stay declared before store: the initialiser of store calls backend.Make(), and
  // destruction in reverse order closes the store before the temporary folder is removed.
  Backend backend;
  std::unique_ptr<PrefStore> store = backend.Make();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefStoreTest, Backends);

TYPED_TEST(PrefStoreTest, IntsRoundTripAcrossTheWholeRange) {
  // None of these equals the default of 7 used below, so a read that failed could not pass as a
  // round trip.
  const int32_t values[] = {0, 1, -1, 42, INT32_MIN, INT32_MAX};
  for (int32_t v : values) {
    this->store->SetInt("n", v);
    EXPECT_EQ(this->store->GetInt("n", 7), v);
  }
}

TYPED_TEST(PrefStoreTest, OddKeysAndTextsKeepTheirExactBytes) {
  const std::string odd[] = {
      "",
      "it's",
      "\"quoted\"",
      "x'); DROP TABLE prefs; --",
      "?1",
      "%s%n",
      "ключ",
      "🎲 die",
      std::string("nul\0inside", 10),
      std::string("nul\0inside", 4),  // a prefix of the one above: must be a different key
      "trailing space ",
      "\n\t",
      std::string(100000, 'x'),
  };
  // Each text is stored under itself, and also as the value of a key built from it, so that both
  // positions are checked and no two entries collide.
  for (const auto& s : odd) {
    // All writes finish before the first read, so an entry that overwrote another one shows up as
    // a wrong value or a short key count.
    this->store->SetString(s, s);
    this->store->SetString("v:" + s, s);
  }
  for (const auto& s : odd) {
    SCOPED_TRACE(testing::PrintToString(s.substr(0, 40)));
    EXPECT_TRUE(this->store->HasKey(s));
    EXPECT_EQ(this->store->GetString(s, "missing"), s);
    EXPECT_EQ(this->store->GetString("v:" + s, "missing"), s);
  }
  // The 13 texts give 26 keys. A backend that cut keys at a NUL would merge the two "nul" entries
  // and come out lower.
  EXPECT_EQ(this->store->Keys().size(), 2 * std::size(odd));
}

TYPED_TEST(PrefStoreTest, ReadingTheOtherTypeGivesTheDefaultSilently) {
  engine::ScopedLogCapture log;
  this->store->SetString("text", "12");
  this->store->SetInt("number", 12);
  // The text "12" is not parsed into a number, nor is the integer 12 turned into text below; a
  // type mismatch counts as a missing value.
  EXPECT_EQ(this->store->GetInt("text", -5), -5);
  EXPECT_EQ(this->store->GetString("number", "def"), "def");
  EXPECT_EQ(this->store->GetInt("missing", 9), 9);
  EXPECT_EQ(this->store->GetString("missing", "d"), "d");
  EXPECT_EQ(this->store->GetInt("missing"), 0);
  EXPECT_EQ(this->store->GetString("missing"), "");
  EXPECT_TRUE(this->store->HasKey("text"));
  EXPECT_FALSE(this->store->HasKey("missing"));
  EXPECT_TRUE(log->Records().empty());
}

TYPED_TEST(PrefStoreTest, WritingTheOtherTypeReplacesValueAndType) {
  this->store->SetInt("k", 3);
  this->store->SetString("k", "three");
  EXPECT_EQ(this->store->GetInt("k", -1), -1);
  EXPECT_EQ(this->store->GetString("k"), "three");
  this->store->SetInt("k", 4);
  EXPECT_EQ(this->store->GetInt("k"), 4);
  EXPECT_EQ(this->store->GetString("k", "gone"), "gone");
  // Exactly one entry after three writes shows that integers and texts share one set of keys.
  EXPECT_EQ(this->store->Keys(), std::vector<std::string>{"k"});
}

TYPED_TEST(PrefStoreTest, DeleteRemovesOnlyItsKey) {
  this->store->SetInt("a", 1);
  this->store->SetString("b", "2");
  this->store->DeleteKey("a");
  this->store->DeleteKey("never there");
  EXPECT_FALSE(this->store->HasKey("a"));
  EXPECT_EQ(this->store->GetInt("a", -1), -1);
  EXPECT_EQ(this->store->GetString("b"), "2");
  this->store->DeleteAll();
  EXPECT_TRUE(this->store->Keys().empty());
  EXPECT_FALSE(this->store->HasKey("b"));
  this->store->SetInt("a", 5);  // still usable after clearing
  EXPECT_EQ(this->store->GetInt("a"), 5);
}

TYPED_TEST(PrefStoreTest, KeysAreSortedByByteValue) {
  // Order is by unsigned byte: 'B' (0x42) comes before 'a' (0x61), and 0xC3 comes last. Comparing
  // as signed char would put the last key near the front, and a locale-aware order would mix the
  // cases.
  for (const char* k : {"b", "a", "B", "\xC3\xA4", "", "a0", "A"}) this->store->SetInt(k, 1);
  const std::vector<std::string> expected{"", "A", "B", "a", "a0", "b", "\xC3\xA4"};
  EXPECT_EQ(this->store->Keys(), expected);
}

TYPED_TEST(PrefStoreTest, DumpListsEveryValueSortedWithItsType) {
  this->store->SetString("USER_PROFILE_DATA", R"({"name":"x"})");
  this->store->SetInt("VIBRATION", 2);
  this->store->SetString("Lang", "en");
  this->store->SetInt("BG_MUSIC_VOLUME", -1);
  // A text that happens to hold JSON stays a quoted, escaped string and is not nested as an
  // object.
  EXPECT_EQ(this->store->Dump().dump(2),
            "{\n"
            "  \"BG_MUSIC_VOLUME\": -1,\n"
            "  \"Lang\": \"en\",\n"
            "  \"USER_PROFILE_DATA\": \"{\\\"name\\\":\\\"x\\\"}\",\n"
            "  \"VIBRATION\": 2\n"
            "}");
  this->store->DeleteAll();
  EXPECT_EQ(this->store->Dump().dump(2), "{}");
}

TYPED_TEST(PrefStoreTest, DumpSerialisesBytesThatAreNotUtf8) {
  this->store->SetString("bad\xFF", "text\xC3");
  std::string out;
  ASSERT_NO_THROW(out = this->store->Dump().dump());
  // The stray 0xFF and the lead byte 0xC3 with nothing after it each become U+FFFD, the bytes EF
  // BF BD.
  EXPECT_EQ(out, "{\"bad\xEF\xBF\xBD\":\"text\xEF\xBF\xBD\"}");
  EXPECT_EQ(this->store->GetString("bad\xFF"), "text\xC3");  // the stored bytes themselves are untouched
}

}  // namespace
