/*
 * Checks which data, cache and state folders DataFolders::Resolve picks from an override,
 * environment variables or the temp folder. Two table-driven suites share one case type and feed
 * Resolve a map-backed lookup, so the machine's real environment doesn't affect them. The first
 * compares the data and cache folders, the second the state folder. The plain tests at the end
 * cover the warning when no home is known and the creation of folders, which happens in the Ensure
 * calls and not in Resolve.
 */
#include "engine/storage/DataFolders.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log/Log.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolders;
using engine::LogLevel;

// One row for both suites. In the state suite, expected holds the state folder and expectedCache
// is left out, which aggregate initialisation turns into an empty path.
struct ResolveCase {
  const char* name;
  // nullopt means no override was given. An empty path is a separate input, and the
  // EmptyOverrideIsIgnored row expects it to give the same folders as no override.
  std::optional<fs::path> override;
  std::map<std::string, std::string> env;
  fs::path expected;       // relative means: relative to the current folder
  fs::path expectedCache;  // empty means: "cache" inside the data folder
};

// Lets gtest print a failing parameter by its case name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const ResolveCase& c) { return os << c.name; }

class DataFoldersResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFoldersResolve, PicksTheFirstUsableSource) {
  const auto& c = GetParam();
  // Returns nullopt for a name the map lacks, but an empty string for one that is set to nothing.
  // The EmptyXdg row depends on that difference.
  const auto env = [&](std::string_view name) -> std::optional<std::string> {
    auto it = c.env.find(std::string(name));
    return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  const auto folders = DataFolders::Resolve(c.override, "vantora", env);
  // The current folder is read at run time, so "run/data" with the test started in /tmp expects
  // /tmp/run/data.
  const fs::path expected = c.expected.is_absolute() ? c.expected : fs::current_path() / c.expected;
  EXPECT_EQ(folders.data, expected);
  EXPECT_EQ(folders.cache, c.expectedCache.empty() ? expected / "cache" : c.expectedCache);
}

// Rows set more variables than the winner needs, to prove precedence: Override also has both XDG
// homes and HOME, yet expects /srv/save and /srv/save/cache. Data and cache are chosen separately,
// so CacheHomeWithoutDataHome mixes /xc with a folder under HOME. Each name becomes part of a
// gtest name, so it must be unique here and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFoldersResolve,
    ::testing::Values(
        ResolveCase{"Override",
                    fs::path("/srv/save"),
                    {{"XDG_DATA_HOME", "/xdg"}, {"XDG_CACHE_HOME", "/xc"}, {"HOME", "/home/u"}},
                    "/srv/save",
                    ""},
        ResolveCase{"OverrideWithTrailingSlash", fs::path("/srv/save/"), {}, "/srv/save", ""},
        ResolveCase{"RelativeOverrideIsMadeAbsolute", fs::path("run/data"), {}, "run/data", ""},
        ResolveCase{"OverrideIsNormalised", fs::path("/srv/a/../save"), {}, "/srv/save", ""},
        ResolveCase{"EmptyOverrideIsIgnored",
                    fs::path(""),
                    {{"HOME", "/home/u"}},
                    "/home/u/.local/share/vantora",
                    "/home/u/.cache/vantora"},
        ResolveCase{"Xdg",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "/xdg"}, {"XDG_CACHE_HOME", "/xc/"}, {"HOME", "/home/u"}},
                    "/xdg/vantora",
                    "/xc/vantora"},
        ResolveCase{"RelativeXdgIsIgnored",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", "rel"}, {"HOME", "/home/u"}},
                    "/home/u/.local/share/vantora",
                    "/home/u/.cache/vantora"},
        ResolveCase{"EmptyXdgIsIgnored",
                    std::nullopt,
                    {{"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", "/home/u"}},
                    "/home/u/.local/share/vantora",
                    "/home/u/.cache/vantora"},
        ResolveCase{
            "Home", std::nullopt, {{"HOME", "/home/u/"}}, "/home/u/.local/share/vantora", "/home/u/.cache/vantora"},
        ResolveCase{"CacheHomeWithoutDataHome",
                    std::nullopt,
                    {{"XDG_CACHE_HOME", "/xc"}, {"HOME", "/home/u"}},
                    "/home/u/.local/share/vantora",
                    "/xc/vantora"}),
    [](const auto& info) { return std::string(info.param.name); });

// The log's folder: the state home, else under the home, and the data folder itself with --data-dir.
class DataFoldersState : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFoldersState, PicksTheFirstUsableSource) {
  const auto& c = GetParam();
  const auto env = [&](std::string_view name) -> std::optional<std::string> {
    auto it = c.env.find(std::string(name));
    return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  // Compared as written, without the current-folder step of the suite above, so expected must be
  // absolute in these rows.
  EXPECT_EQ(DataFolders::Resolve(c.override, "vantora", env).state, c.expected);
}

// The Home row sets XDG_DATA_HOME as well and still expects the state under /h. The state follows
// the data folder when neither XDG_STATE_HOME nor HOME is there, as in the last row, where both
// end up at /d/vantora.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFoldersState,
    ::testing::Values(
        ResolveCase{
            "OverrideHoldsEverything", fs::path("/srv/save"), {{"XDG_STATE_HOME", "/st"}, {"HOME", "/h"}}, "/srv/save"},
        ResolveCase{
            "Xdg", std::nullopt, {{"XDG_STATE_HOME", "/st/"}, {"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/st/vantora"},
        ResolveCase{"RelativeXdgIsIgnored",
                    std::nullopt,
                    {{"XDG_STATE_HOME", "st"}, {"HOME", "/h"}},
                    "/h/.local/state/vantora"},
        ResolveCase{"Home", std::nullopt, {{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/h/.local/state/vantora"},
        ResolveCase{"NoHomeFollowsTheData", std::nullopt, {{"XDG_DATA_HOME", "/d"}}, "/d/vantora"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup answers nullopt to whatever name it is asked for. The log capture has to exist before
// Resolve runs, or the warning would be missed.
TEST(DataFolders, WithoutAnyHomeDataGoesToTheTempFolderWithAWarning) {
  engine::ScopedLogCapture log;
  const auto folders = DataFolders::Resolve(std::nullopt, "vantora", [](std::string_view) { return std::nullopt; });
  EXPECT_EQ(folders.data, fs::temp_directory_path() / "vantora");
  EXPECT_TRUE(log->Contains("No home folder found", LogLevel::Warning));
}

TEST(DataFolders, ResolveCreatesNothingAndEnsureCreatesOnDemand) {
  storage_test::TempDir dir;
  const auto folders = DataFolders::Resolve(dir.path() / "data", "vantora");
  EXPECT_FALSE(fs::exists(folders.data));
  // Called before EnsureData on purpose: the data folder doesn't exist yet, so making the cache
  // has to create its parent too.
  EXPECT_TRUE(folders.EnsureCache());
  EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "cache"));
  EXPECT_TRUE(folders.EnsureData());
  EXPECT_TRUE(folders.EnsureCache()) << "again, when it is already there";
}

TEST(DataFolders, EnsureReportsAFileInTheWay) {
  storage_test::TempDir dir;
  const auto folders = DataFolders::Resolve(dir.path() / "data", "vantora");
  // A regular file now holds the cache folder's own path, so no directory can be made there and
  // EnsureCache must return false and log an error.
  storage_test::WriteFile(folders.cache, "not a folder");
  engine::ScopedLogCapture log;
  EXPECT_FALSE(folders.EnsureCache());
  EXPECT_TRUE(log->Contains("Could not create the cache folder", LogLevel::Error));
}

}  // namespace
