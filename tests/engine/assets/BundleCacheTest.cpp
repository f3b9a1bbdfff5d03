/*
 * Stores small encoded bundles in a cache under a temporary folder and checks what is kept, listed
 * and removed. Versions are read from the encoded bytes themselves, so a test can pair bytes with
 * the right version or with another bundle's. Results are checked through the cache's own queries
 * and, in several tests, by counting files on disk, which also reveals leftovers that a listing
 * skips.
 */
#include "engine/assets/BundleCache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/assets/BundleFile.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;
using engine::Hash128;

std::vector<uint8_t> BundleBytes(const std::string& text) {
  return engine::BundleFile::Encode({{"note", "Text", std::vector<uint8_t>(text.begin(), text.end())}});
}
// Dereferences the result unchecked, so pass it only bytes made by BundleBytes.
Hash128 VersionOf(const std::vector<uint8_t>& bytes) { return *engine::BundleFile::VersionOf(bytes); }

// The error_code overloads turn a missing folder into a count of 0 instead of an exception, which
// the tests need where nothing was ever stored. Directories are not counted.
size_t FilesUnder(const fs::path& dir) {
  size_t n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) ++n;
  return n;
}

class BundleCacheTest : public ::testing::Test {
 protected:
  // Must stay above cache, whose initializer reads dir.path(). The cache root is a subfolder, so a
  // file written beside it still lies inside dir and can be counted.
  storage_test::TempDir dir;
  BundleCache cache{dir.path() / "bundles"};
};

TEST_F(BundleCacheTest, StoresVersionsAndListsThemOldestFirst) {
  std::vector<Hash128> stored;
  for (const char* text : {"one", "two", "three"}) {
    const auto bytes = BundleBytes(text);
    std::string error;
    ASSERT_TRUE(cache.Store("pack_4", VersionOf(bytes), bytes, error)) << error;
    stored.push_back(VersionOf(bytes));
    EXPECT_EQ(storage_test::ReadFile(cache.PathOf("pack_4", VersionOf(bytes))),
              std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_EQ(cache.GetCachedVersions("pack_4"), stored);
  EXPECT_TRUE(cache.IsVersionCached("pack_4", stored[1]));
  EXPECT_TRUE(cache.GetCachedVersions("pack_5").empty());

  // Three versions are stored and one is kept, so the call returns 2 and a single file is left.
  EXPECT_EQ(cache.ClearOtherCachedVersions("pack_4", stored[1]), 2u);
  EXPECT_EQ(cache.GetCachedVersions("pack_4"), std::vector<Hash128>{stored[1]});
  EXPECT_EQ(FilesUnder(cache.Root()), 1u);
}

TEST_F(BundleCacheTest, RefusesBytesThatAreNotTheVersionAndLeavesNothing) {
  const auto bytes = BundleBytes("one");
  const Hash128 other = VersionOf(BundleBytes("two"));
  std::string error;
  EXPECT_FALSE(cache.Store("pack_4", other, bytes, error));
  EXPECT_NE(error.find(other.ToHex()), std::string::npos) << error;
  EXPECT_FALSE(cache.Store("pack_4", other, {1, 2, 3}, error)) << "too short to carry a version";
  EXPECT_EQ(FilesUnder(dir.path()), 0u);
}

TEST_F(BundleCacheTest, NamesThatWouldLeaveTheFolderAreRefused) {
  const auto bytes = BundleBytes("one");
  // The explicit length 3 keeps the zero byte inside the last name; built from the bare literal it
  // would end at "a", which is a different name.
  const std::vector<std::string> names = {"",        ".",    "..",     "../escape",           "a/b",
                                          ".hidden", "a\\b", "pack 4", std::string(101, 'x'), std::string("a\0b", 3)};
  for (const std::string& name : names) {
    std::string error;
    EXPECT_FALSE(cache.Store(name, VersionOf(bytes), bytes, error)) << name;
    EXPECT_TRUE(cache.GetCachedVersions(name).empty()) << name;
    EXPECT_FALSE(cache.IsVersionCached(name, VersionOf(bytes))) << name;
  }
  // Counts from the parent of the cache root, so a file that "../escape" put outside the root
  // would show up here.
  EXPECT_EQ(FilesUnder(dir.path()), 0u);
  EXPECT_TRUE(BundleCache::IsValidName("pack_4"));
  EXPECT_TRUE(BundleCache::IsValidName("general_ui.v2"));
}

TEST_F(BundleCacheTest, ListingIgnoresPartsAndStrayFiles) {
  const auto bytes = BundleBytes("one");
  std::string error;
  ASSERT_TRUE(cache.Store("pack_4", VersionOf(bytes), bytes, error));
  storage_test::WriteFile(cache.Root() / "pack_4" / ("." + VersionOf(BundleBytes("two")).ToHex() + ".1.part"), "half");
  storage_test::WriteFile(cache.Root() / "pack_4" / "notes.txt", "x");
  // Thirty-two hex digits are the length of a 128-bit hash, so the letter case alone sets this
  // name apart from a version.
  storage_test::WriteFile(cache.Root() / "pack_4" / std::string(32, 'A'), "upper case is not our spelling");
  EXPECT_EQ(cache.GetCachedVersions("pack_4"), std::vector<Hash128>{VersionOf(bytes)});
}

TEST_F(BundleCacheTest, StaleTemporaryFilesOfDeadProcessesAreRemoved) {
  // Yields a process id that belongs to no running process. The child leaves through _exit so that
  // it runs none of the test program's exit handlers, and waitpid reaps it; unreaped, it would
  // linger as a zombie whose id still exists.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string hex = VersionOf(BundleBytes("one")).ToHex();
  const fs::path dead = cache.Root() / "pack_4" / ("." + hex + "." + std::to_string(child) + ".part");
  const fs::path mine = cache.Root() / "pack_4" / ("." + hex + "." + std::to_string(getpid()) + ".part");
  storage_test::WriteFile(dead, "half a bundle");
  storage_test::WriteFile(mine, "being written");
  EXPECT_EQ(cache.RemoveStaleParts(), 1u);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(mine));
}

TEST_F(BundleCacheTest, DiskRefusalIsReportedAndLeavesNothing) {
  // A regular file already holds the path where the pack's folder belongs, so the folder cannot be
  // created. It is also the one file counted at the end.
  storage_test::WriteFile(cache.Root() / "pack_4", "a file where the folder goes");
  const auto bytes = BundleBytes("one");
  std::string error;
  EXPECT_FALSE(cache.Store("pack_4", VersionOf(bytes), bytes, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FilesUnder(cache.Root()), 1u);
}

TEST(BundleCacheWithoutFolder, HoldsAndStoresNothing) {
  BundleCache cache{fs::path()};
  const auto bytes = BundleBytes("one");
  std::string error;
  EXPECT_FALSE(cache.Store("pack_4", VersionOf(bytes), bytes, error));
  EXPECT_TRUE(cache.GetCachedVersions("pack_4").empty());
  EXPECT_EQ(cache.RemoveStaleParts(), 0u);
}

}  // namespace
