// The built game against the local content server: a pack that ships only from the server is downloaded,
// plays, and plays again offline; a game killed during a download leaves only whole, verified bundles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/assets/BundleFile.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kServerLayout = fs::path(VANTORA_BINARY_DIR) / "content" / "server";
const fs::path kVantora = fs::path(VANTORA_BINARY_DIR) / "app" / "vantora";

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Copies the built server layout, so a test may change it.
void CopyLayout(const fs::path& to) {
  fs::create_directories(to);
  fs::copy(kServerLayout / "AssetBundles", to / "AssetBundles", fs::copy_options::recursive);
}

struct RunResult {
  int exitCode = -1;
  std::string err;
};

class RemoteContentRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kServerLayout / "AssetBundles" / "iOS" / "pack_4")) GTEST_SKIP() << "no built server layout";
    CopyLayout(root.path());
  }
  std::string Command(const std::string& args) const {
    return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + kVantora.string() +
           " --headless --data-dir " + (home.path() / "data").string() + " " + args;
  }
  RunResult Start(const std::string& args) const {
    const fs::path err = home.path() / "err.txt";
    const int status = std::system((Command(args) + " >/dev/null 2>" + err.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
  }
  fs::path PackCache() const { return home.path() / "data" / "cache" / "bundles" / "pack_4"; }

  // Every file under the version names of the cache is the whole bundle of that version.
  void ExpectOnlyWholeVerifiedBundles() const {
    std::error_code ec;
    for (fs::directory_iterator it(PackCache(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.front() == '.') continue;  // a part being written when the game died, never read as a bundle
      std::string error;
      auto file = engine::BundleFile::ReadAll(it->path().string(), error);
      ASSERT_TRUE(file) << error;
      const auto decoded = engine::BundleFile::Decode(std::move(file), error);
      ASSERT_TRUE(decoded) << name << ": " << error;
      EXPECT_EQ(decoded->version.ToHex(), name);
    }
  }
  std::vector<std::string> CachedVersions() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(PackCache(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.front() != '.') names.push_back(name);
    }
    return names;
  }

  storage_test::TempDir root;
  storage_test::TempDir home;
};

TEST_F(RemoteContentRunTest, AServerPackIsDownloadedPlaysAndPlaysAgainOffline) {
  net_test::ContentServerProcess server({root.path(), {}, 0, false});
  ASSERT_TRUE(server.Running());
  const RunResult online = Start("--puzzle pack_4/butterfly --frames 30 --content-server " + server.Url());
  EXPECT_EQ(online.exitCode, 0) << online.err;
  EXPECT_NE(online.err.find("Downloaded pack_4 size of"), std::string::npos) << online.err;
  EXPECT_EQ(CachedVersions().size(), 1u);
  ExpectOnlyWholeVerifiedBundles();

  server.Stop();
  const RunResult offline = Start("--puzzle pack_4/butterfly --frames 30 --content-server " + server.Url());
  EXPECT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_NE(offline.err.find("Loaded from cache bundle: pack_4, " + CachedVersions().at(0)), std::string::npos)
      << offline.err;
  EXPECT_EQ(offline.err.find("Downloaded pack_4"), std::string::npos);
}

TEST_F(RemoteContentRunTest, KilledDuringADownloadTheCacheHoldsOnlyWholeVerifiedBundles) {
  // An older pack_4 in the cache, so the start-up pass fetches the server's newer one.
  std::string error;
  auto file = engine::BundleFile::ReadAll((root.path() / "AssetBundles" / "iOS" / "pack_4").string(), error);
  ASSERT_TRUE(file) << error;
  auto decoded = engine::BundleFile::Decode(std::move(file), error);
  ASSERT_TRUE(decoded) << error;
  const std::string newer = decoded->version.ToHex();
  std::vector<engine::BundleEntry> entries;
  for (const auto& e : decoded->entries) entries.push_back({e.name, e.type, {e.data.begin(), e.data.end()}});
  entries.push_back({"older", "Text", {'o', 'l', 'd'}});
  const std::vector<uint8_t> older = engine::BundleFile::Encode(std::move(entries));
  const std::string olderHex = engine::BundleFile::VersionOf(older)->ToHex();
  storage_test::WriteFile(PackCache() / olderHex, std::string(older.begin(), older.end()));

  {
    net_test::ContentServerProcess slow({root.path(), {"trickle:pack_4"}, 200000, false});
    ASSERT_TRUE(slow.Running());
    const pid_t game = fork();
    if (game == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string data = (home.path() / "data").string();
      const std::string url = slow.Url();
      execl(kVantora.c_str(), "vantora", "--headless", "--data-dir", data.c_str(), "--frames", "100000",
            "--content-server", url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (slow.CountRequests("GET", "/iOS/pack_4") == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(slow.CountRequests("GET", "/iOS/pack_4"), 1u) << "the start-up pass fetches the newer version";
    std::this_thread::sleep_for(1s);
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
  }
  ExpectOnlyWholeVerifiedBundles();
  EXPECT_EQ(CachedVersions(), std::vector<std::string>{olderHex});

  net_test::ContentServerProcess server({root.path(), {}, 0, false});
  ASSERT_TRUE(server.Running());
  const RunResult next = Start("--frames 60 --content-server " + server.Url());
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_NE(next.err.find("Loaded from cache bundle: pack_4, " + newer), std::string::npos) << next.err;
  EXPECT_EQ(CachedVersions(), std::vector<std::string>{newer});
  ExpectOnlyWholeVerifiedBundles();
  std::error_code ec;
  for (fs::directory_iterator it(PackCache(), ec), end; !ec && it != end; it.increment(ec))
    EXPECT_NE(it->path().filename().string().front(), '.') << "no temporary file is left";
}

}  // namespace
