// The built game against the local content server: a pack that ships only from the server is downloaded,
// plays, and plays again offline; a game killed during a download leaves only whole, verified bundles.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/BundleFile.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/BuiltProgram.h"
#include "tests/support/ContentServerProcess.h"
#include "tools/png/PngCodec.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The tests never serve this tree directly: SetUp copies it into a temporary folder first, so a
// test cannot alter the build's output.
const fs::path kServerLayout = fs::path(VANTORA_BINARY_DIR) / "content" / "server";

// Reads in binary mode, so the bytes come back unchanged. A file that cannot be opened gives an
// empty string rather than an error.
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

// err holds only what the game wrote to stderr, since Start sends stdout to /dev/null. The log
// lines the tests search for must therefore arrive on stderr.
struct RunResult {
  int exitCode = -1;
  std::string err;
};

// Each test gets two temporary folders: root is what the content server serves, home holds the
// game's data folder. Every run within one test shares home, so a bundle cached by one run is
// there for the next, which the offline checks depend on.
class RemoteContentRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a build without the
    // server content reports a skip instead of a failure.
    if (!fs::exists(kServerLayout / "AssetBundles" / "iOS" / "pack_4")) GTEST_SKIP() << "no built server layout";
    CopyLayout(root.path());
  }
  // Builds one shell command line. The args are pasted in unquoted, so a single string can carry
  // several options and the shell splits them.
  std::string Command(const std::string& args) const {
    return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
           vantora_test::BuiltProgram("app/vantora") + " --headless --data-dir " + (home.path() / "data").string() +
           " " + args;
  }
  // Blocks until the game exits. Each call overwrites err.txt, so the returned text belongs to
  // that run alone.
  RunResult Start(const std::string& args) const {
    const fs::path err = home.path() / "err.txt";
    const int status = std::system((Command(args) + " >/dev/null 2>" + err.string()).c_str());
    // WEXITSTATUS means something only after a normal exit; otherwise the code stays -1, which no
    // expected value matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
  }
  fs::path PackCache() const { return home.path() / "data" / "cache" / "bundles" / "pack_4"; }

  // Every file under the version names of the cache is the whole bundle of that version.
  void ExpectOnlyWholeVerifiedBundles() const {
    // A missing folder sets ec and ends the loop at once, so an empty cache passes here. Callers
    // also check CachedVersions to prove that a bundle exists.
    std::error_code ec;
    for (fs::directory_iterator it(PackCache(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.front() == '.') continue;  // a part being written when the game died, never read as a bundle
      std::string error;
      auto file = engine::BundleFile::ReadAll(it->path().string(), error);
      // A failed ASSERT returns from this helper only; the calling test is marked failed but
      // carries on.
      ASSERT_TRUE(file) << error;
      const auto decoded = engine::BundleFile::Decode(std::move(file), error);
      ASSERT_TRUE(decoded) << name << ": " << error;
      // Decoding alone would accept a valid bundle stored under the wrong name, so the decoded
      // version must also equal the file name.
      EXPECT_EQ(decoded->version.ToHex(), name);
    }
  }
  // Directory order is unspecified, so the result is compared only with one-element lists or by
  // size. Names starting with a dot are left out.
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

// Allows 8 steps of difference per channel: for a wanted red of 255, 247 passes and 246 does not.
bool Near(const uint8_t* px, int r, int g, int b) {
  return std::abs(px[0] - r) <= 8 && std::abs(px[1] - g) <= 8 && std::abs(px[2] - b) <= 8;
}
// The bar's empty track: a light neutral grey, darker than the panel's white.
bool IsTrack(const uint8_t* px) {
  // The spread between channels keeps tinted colours out and the upper limit keeps white out. For
  // example, (230, 232, 238) has lo 230, hi 238 and spread 8, so it passes, while 255 white fails
  // on hi.
  const int lo = std::min({px[0], px[1], px[2]}), hi = std::max({px[0], px[1], px[2]});
  return lo >= 180 && hi <= 240 && hi - lo <= 12;
}

// A bar partly filled: in one row, a run of the accent fill and, a few edge pixels to its right, a run of the
// track.
bool ShowsAPartlyFilledBar(const baker::Image& img) {
  // A row with 60 fill pixels, 3 blended ones and 200 track pixels returns true. An empty bar has
  // no fill run and a full one no track run, so neither counts.
  for (int y = 0; y < img.height; ++y) {
    int x = 0;
    while (x < img.width) {
      int fill = 0;
      while (x < img.width && Near(img.At(x, y), 255, 138, 61)) ++fill, ++x;
      // A run of 1 to 7 fill pixels is too short to be a bar, and x has already moved past it.
      // Only when nothing matched must x be stepped by hand, or the loop would never end.
      if (fill < 8) {
        x += fill == 0 ? 1 : 0;
        continue;
      }
      int edge = 0;
      while (x < img.width && edge < 6 && !IsTrack(img.At(x, y))) ++edge, ++x;
      int track = 0;
      while (x < img.width && IsTrack(img.At(x, y))) ++track, ++x;
      if (track >= 40) return true;
    }
  }
  return false;
}

// Samples every second pixel in both directions and counts coarse colours, which tells a detailed
// picture from a nearly flat screen.
size_t DistinctColours(const baker::Image& img) {
  std::set<uint32_t> seen;
  for (int y = 0; y < img.height; y += 2)
    for (int x = 0; x < img.width; x += 2) {
      const uint8_t* px = img.At(x, y);
      // Keeps the top five bits of each channel, so tiny shading differences count as one colour.
      // (255, 138, 61) becomes 31, 17 and 7, packed as 31744 + 544 + 7 = 32295.
      seen.insert((px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3));
    }
  return seen.size();
}

TEST_F(RemoteContentRunTest, AServerPackIsDownloadedPlaysAndPlaysAgainOffline) {
  net_test::ContentServerProcess server({root.path(), {}, 0, false});
  ASSERT_TRUE(server.Running());
  const RunResult online = Start("--puzzle pack_4/butterfly --frames 30 --content-server " + server.Url());
  EXPECT_EQ(online.exitCode, 0) << online.err;
  EXPECT_NE(online.err.find("Downloaded pack_4 size of"), std::string::npos) << online.err;
  EXPECT_EQ(CachedVersions().size(), 1u);
  ExpectOnlyWholeVerifiedBundles();

  // The second run gets the same arguments and data folder, so with the server stopped the cache
  // is what can supply the pack.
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
  // The same entries plus one extra give a bundle that is valid but has a different version from
  // the server's.
  for (const auto& e : decoded->entries) entries.push_back({e.name, e.type, {e.data.begin(), e.data.end()}});
  entries.push_back({"older", "Text", {'o', 'l', 'd'}});
  const std::vector<uint8_t> older = engine::BundleFile::Encode(std::move(entries));
  // The cache names files by version, so the name is computed from the encoded bytes; any other
  // name would fail the whole-bundle check.
  const std::string olderHex = engine::BundleFile::VersionOf(older)->ToHex();
  storage_test::WriteFile(PackCache() / olderHex, std::string(older.begin(), older.end()));

  {
    net_test::ContentServerProcess slow({root.path(), {"trickle:pack_4"}, 200000, false});
    ASSERT_TRUE(slow.Running());
    // Start would block until the game exits, so the test forks to get the game's own process id
    // and can kill it mid-download.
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
      std::vector<std::string> words = vantora_test::BuiltProgramArgv("app/vantora");
      words.insert(words.end(), {"--headless", "--data-dir", data, "--frames", "100000", "--content-server", url});
      std::vector<char*> argv;
      // argv points into the strings of words, so words must not change after this loop.
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the destructors and exit handlers of the forked
      // copy of the test, which could otherwise disturb the parent's files.
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (slow.CountRequests("GET", "/iOS/pack_4") == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(slow.CountRequests("GET", "/iOS/pack_4"), 1u) << "the start-up pass fetches the newer version";
    // The counted request shows only that the download has begun; the pause lets part of it arrive
    // before the kill.
    std::this_thread::sleep_for(1s);
    // SIGKILL cannot be caught, so the game gets no chance to tidy up its partial file.
    kill(game, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, so nothing writes to the cache while it is
    // inspected.
    waitpid(game, &status, 0);
  }
  ExpectOnlyWholeVerifiedBundles();
  // The older bundle must survive and the newer one must not have appeared, which also shows that
  // the kill came before the download was finished.
  EXPECT_EQ(CachedVersions(), std::vector<std::string>{olderHex});

  net_test::ContentServerProcess server({root.path(), {}, 0, false});
  ASSERT_TRUE(server.Running());
  const RunResult next = Start("--frames 60 --content-server " + server.Url());
  EXPECT_EQ(next.exitCode, 0) << next.err;
  // The start uses what the cache holds; the server's newer version takes its place afterwards.
  EXPECT_NE(next.err.find("Loaded from cache bundle: pack_4, " + olderHex), std::string::npos) << next.err;
  EXPECT_NE(next.err.find("Updated bundle: pack_4, " + newer), std::string::npos) << next.err;
  EXPECT_EQ(CachedVersions(), std::vector<std::string>{newer});
  ExpectOnlyWholeVerifiedBundles();
  // A partial file left by the killed run must have been cleared by this next run.
  std::error_code ec;
  for (fs::directory_iterator it(PackCache(), ec), end; !ec && it != end; it.increment(ec))
    EXPECT_NE(it->path().filename().string().front(), '.') << "no temporary file is left";
}

TEST_F(RemoteContentRunTest, TheDownloadDialogShowsTheBarThenThePackWhichPlaysAgainOffline) {
  const fs::path shots = home.path() / "shots";
  const std::string scripts = std::string(VANTORA_SOURCE_DIR) + "/content/scripts/";
  {
    // Slow enough that frames catch the bar, fast enough for a test.
    net_test::ContentServerProcess server({root.path(), {"trickle:pack_4"}, 300000, false});
    ASSERT_TRUE(server.Running());
    const RunResult run = Start("--script " + scripts + "download_pack.json --screenshot-dir " + shots.string() +
                                " --content-server " + server.Url());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Downloaded pack_4 size of"), std::string::npos) << run.err;
  }
  const auto question = tools_png::LoadPng((shots / "dl-00-card.png").string());
  const auto progress = tools_png::LoadPng((shots / "dl-02-progress.png").string());
  const auto pack = tools_png::LoadPng((shots / "dl-03-pack.png").string());
  ASSERT_TRUE(question && progress && pack);
  // The card asks, on the bare gallery (no dialog dims it); the dialog that follows asks nothing more (the
  // script checks its yes button stays hidden) and shows the bar.
  int accent = 0;
  // This button colour, (224, 106, 27), is 31 steps of red away from the bar's fill, so the two
  // checks cannot mistake one for the other.
  for (int y = 0; y < question->height; ++y)
    for (int x = 0; x < question->width; ++x) accent += Near(question->At(x, y), 0xE0, 0x6A, 0x1B);
  EXPECT_GT(accent, 4000) << "the card's download button";
  EXPECT_GT(question->At(4, 4)[2], 230) << "the sky undimmed: no dialog yet";
  EXPECT_TRUE(ShowsAPartlyFilledBar(*progress)) << "mid-download the bar is partly filled";
  EXPECT_FALSE(ShowsAPartlyFilledBar(*pack)) << "the dialog is gone once the pack is there";
  EXPECT_GT(DistinctColours(*pack), 40u) << "a puzzle of the pack is on screen";
  // Has to stop the test on failure, because the offline check below reads the first cached
  // version.
  ASSERT_EQ(CachedVersions().size(), 1u);
  ExpectOnlyWholeVerifiedBundles();

  // The server stopped: the cached pack is restored and plays.
  const RunResult offline = Start("--script " + scripts + "downloaded_pack_offline.json --screenshot-dir " +
                                  shots.string() + " --content-server http://127.0.0.1:1");
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_NE(offline.err.find("Loaded from cache bundle: pack_4, " + CachedVersions().at(0)), std::string::npos);
  const auto again = tools_png::LoadPng((shots / "dl-04-offline-pack.png").string());
  ASSERT_TRUE(again);
  EXPECT_GT(DistinctColours(*again), 40u);
}

}  // namespace
