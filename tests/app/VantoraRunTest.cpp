#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuiltProgram.h"
#include "tests/support/CollectorProcess.h"
#include "tests/support/GameRun.h"
#include "tools/png/PngCodec.h"

namespace {

namespace fs = std::filesystem;

using Result = vantora_test::GameRunResult;
using vantora_test::SlurpFile;

// Runs the built executable with no display, so it always takes the headless path.
class VantoraRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    // The runs' own home: whatever a run writes outside its data folder would land here.
    fs::create_directories(dir / "home");
  }
  void TearDown() override { fs::remove_all(dir); }
  Result Run(const std::string& args) { return vantora_test::RunGame(dir, args); }
  fs::path Script(const std::string& text) {
    const fs::path p = dir / "script.json";
    std::ofstream(p) << text;
    return p;
  }
  fs::path dir;
};

TEST_F(VantoraRunTest, BoundedHeadlessRunExitsCleanlyAndDumpsPrefs) {
  const fs::path data = dir / "data";
  const Result run = Run("--headless --frames 120 --data-dir " + data.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("vantora: ran 120 frames, exit code 0"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
  EXPECT_NE(SlurpFile(data / "vantora.log").find("vantora: ran 120 frames"), std::string::npos) << "the log file";

  const Result dump = Run("--data-dir " + data.string() + " prefs dump");
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  const auto j = nlohmann::json::parse(dump.out, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << dump.out;
  EXPECT_TRUE(j.is_object());
  EXPECT_EQ(dump.err.find("[E]"), std::string::npos) << dump.err;
}

TEST_F(VantoraRunTest, FirstRunWaitsForTheTermsAndOnlyAcceptingStoresTheProfile) {
  const fs::path data = dir / "data";
  auto storedProfile = [&] {
    const Result dump = Run("--data-dir " + data.string() + " prefs dump");
    const auto j = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << dump.out;
    return j.is_object() ? j.value("USER_PROFILE_DATA", "") : std::string("?");
  };

  // Not accepted: the first half runs, then everything waits; nothing of the second half happens.
  const Result waiting = Run("--headless --frames 240 --data-dir " + data.string());
  EXPECT_EQ(waiting.exitCode, 0) << waiting.err;
  EXPECT_NE(waiting.err.find("You DON'T have user locally"), std::string::npos) << waiting.err;
  EXPECT_NE(waiting.err.find("Start-up: waiting for the terms to be accepted"), std::string::npos) << waiting.err;
  EXPECT_EQ(waiting.err.find("Start-up: loading the scene \"Main\""), std::string::npos) << waiting.err;
  EXPECT_EQ(waiting.err.find("new user profile stored"), std::string::npos) << waiting.err;
  EXPECT_EQ(storedProfile(), "");

  // The player taps accept on the panel: the profile is stored and the main scene comes.
  const Result accepted =
      Run("--headless --data-dir " + data.string() + " --screenshot-dir " + (dir / "shots").string() + " --script " +
          Script(R"([{"step": "waitUntil", "active": "Canvas/TermsPanel/InnerPanel/AcceptButton", "timeout": 20},
                     {"step": "waitSeconds", "seconds": 0.6},
                     {"step": "assert", "missing": "Main Camera", "message": "no main scene before accepting"},
                     {"step": "tap", "object": "Canvas/TermsPanel/InnerPanel/AcceptButton"},
                     {"step": "waitUntil", "scene": "Main", "timeout": 10},
                     {"step": "assert", "missing": "Canvas/TermsPanel"},
                     {"step": "quit", "code": 0}])")
              .string());
  EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
  EXPECT_NE(accepted.err.find("Start-up: new user profile stored"), std::string::npos) << accepted.err;
  EXPECT_EQ(storedProfile(), R"({"id":0,"password":""})");

  // The next start goes straight through.
  const Result second = Run("--headless --frames 120 --data-dir " + data.string());
  EXPECT_NE(second.err.find("You have locally user with id = 0"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("You DON'T have user locally"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("waiting for the terms"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("Start-up: loading the scene \"Main\""), std::string::npos) << second.err;
}

TEST_F(VantoraRunTest, SettingsScriptStoresEachSwitchAndTheLanguage) {
  const fs::path data = dir / "data";
  const Result run = Run("--headless --data-dir " + data.string() + " --screenshot-dir " + (dir / "shots").string() +
                         " --script " VANTORA_SOURCE_DIR "/content/scripts/settings.json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("LocaleManager: language ru"), std::string::npos) << run.err;
  const Result dump = Run("--data-dir " + data.string() + " prefs dump");
  const auto j = nlohmann::json::parse(dump.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << dump.out;
  // Every switch was on and was pressed once; the language went to Russian and back.
  EXPECT_EQ(j.value("SOUND_VOLUME", -1), 0);
  EXPECT_EQ(j.value("BG_MUSIC_VOLUME", -1), 0);
  EXPECT_EQ(j.value("VIBRATION", -1), 1);
  EXPECT_EQ(j.value("Lang", -1), 0) << "English, as the integer the store keeps";
}

// Inspection never changes what it inspects: no folder or store is made, a broken store stays where it is.
TEST_F(VantoraRunTest, PrefsDumpIsReadOnlyAndFailsWhenNothingIsReadable) {
  const fs::path missing = dir / "never-made";
  const Result none = Run("--data-dir " + missing.string() + " prefs dump");
  EXPECT_NE(none.exitCode, 0);
  EXPECT_NE(none.err.find("nothing to read"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(missing)) << "no folder is created";

  const fs::path broken = dir / "broken";
  fs::create_directories(broken);
  std::ofstream(broken / "prefs.sqlite") << "not a database at all, but maybe the player's only copy";
  const Result bad = Run("--data-dir " + broken.string() + " prefs dump");
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.err.find("nothing to read"), std::string::npos) << bad.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(broken)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"}) << "nothing moved aside, nothing created";
  EXPECT_EQ(SlurpFile(broken / "prefs.sqlite"), "not a database at all, but maybe the player's only copy");
}

// Each launch draws a new seed unless --seed asks for a repeatable run.
TEST_F(VantoraRunTest, RandomSeedComesFromTheClockUnlessGiven) {
  auto seedOf = [](const Result& r) {
    const auto at = r.err.find("vantora: random seed ");
    return at == std::string::npos ? std::string("none") : r.err.substr(at + 21, r.err.find('\n', at) - at - 21);
  };
  const std::string data = " --data-dir " + (dir / "data").string();
  const Result a = Run("--headless --frames 1" + data);
  const Result b = Run("--headless --frames 1" + data);
  EXPECT_NE(seedOf(a), "none") << a.err;
  EXPECT_NE(seedOf(a), seedOf(b));
  EXPECT_EQ(seedOf(Run("--headless --frames 1 --seed 7" + data)), "7");
}

TEST_F(VantoraRunTest, MissingDisplayIsSaidAndTheRunGoesHeadless) {
  const Result run = Run("--frames 3 --data-dir " + (dir / "data").string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

TEST_F(VantoraRunTest, ScriptDecidesTheExitCode) {
  const fs::path shots = dir / "shots";
  const Result ok =
      Run("--headless --data-dir " + (dir / "data").string() + " --screenshot-dir " + shots.string() + " --script " +
          Script(R"([{"step": "acceptTerms"},
                                   {"step": "waitUntil", "exists": "Main Camera", "timeout": 20},
                                   {"step": "assert", "active": "Main Camera"},
                                   {"step": "dump", "file": "s.json"},
                                   {"step": "quit", "code": 7}])")
              .string());
  EXPECT_EQ(ok.exitCode, 7) << ok.err;
  EXPECT_TRUE(fs::exists(shots / "s.json"));

  const Result failed = Run("--headless --data-dir " + (dir / "data").string() + " --script " +
                            Script(R"([{"step": "waitUntil", "exists": "Nowhere", "timeout": 0.1}])").string());
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("step 1 (waitUntil): timed out after 0.1 s waiting until object \"Nowhere\" exists"),
            std::string::npos)
      << failed.err;

  const Result broken =
      Run("--headless --data-dir " + (dir / "data").string() + " --script " + Script(R"([{"step": "tap"}])").string());
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.err.find("step 1 (tap): missing \"at\""), std::string::npos) << broken.err;
}

TEST_F(VantoraRunTest, BadCommandLineIsExitCodeTwoWithUsage) {
  struct Case {
    const char* args;
    const char* said;
  };
  for (const Case& c : {Case{"--frames lots", "--frames needs a whole number"},
                        Case{"--difficulty 1 --frames 1", "--difficulty needs --puzzle"},
                        Case{"--frames 1 -- --headless", "unknown command \"--headless\""}}) {
    SCOPED_TRACE(c.args);
    const Result r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: vantora"), std::string::npos);
  }
}

// A fresh demo under a home of its own: it says where its screenshots went, and every file it wrote is inside
// its own data folder (no pictures, logs, caches or desktop files anywhere else under the home).
TEST_F(VantoraRunTest, DemoWritesNothingOutsideItsDataFolderAndPrintsWhereItsScreenshotsWent) {
  const Result r = Run("--headless --demo");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const fs::path data = dir / "home" / ".local" / "share" / "vantora" / "demo-player";
  const fs::path demo = data / "demo";
  EXPECT_EQ(r.out, "demo: screenshots in " + demo.string() + "\n");
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(demo)) pngs += e.path().extension() == ".png";
  EXPECT_GE(pngs, 1);
  EXPECT_TRUE(fs::is_directory(data / "Pictures" / "Vantora")) << "the shared picture stays in the data folder";
  std::vector<std::string> outside;
  for (auto it = fs::recursive_directory_iterator(dir / "home"); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path p = it->path();
    if (p == data) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_directory() || fs::relative(data, p).string().rfind("..", 0) == 0) outside.push_back(p.string());
  }
  EXPECT_TRUE(outside.empty()) << "written outside the data folder: " << ::testing::PrintToString(outside);
  EXPECT_NE(r.err.find("OpenURL: not opened in a headless run: file:"), std::string::npos)
      << "the shared picture's folder is not opened on the desktop";
}

TEST_F(VantoraRunTest, LeavingRecordsTheNotificationsAndTheCommandPrintsThem) {
  const fs::path data = dir / "data";
  EXPECT_EQ(Run("notifications --data-dir " + data.string()).out, "No notifications scheduled.\n");
  // The second half of the start-up (notifications among it) runs once the terms are accepted.
  const Result run = Run("--headless --frames 240 --data-dir " + data.string() + " --script " +
                         Script(R"([{"step": "acceptTerms"}, {"step": "waitFrames", "frames": 60}])").string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("so notifications are only recorded"), std::string::npos);
  // The services joined the start-up: analytics (kept locally without a collector) and ads.
  EXPECT_NE(run.err.find("events are kept in the local log only"), std::string::npos);
  EXPECT_NE(run.err.find("Start-up: starting ads"), std::string::npos);
  const Result shown = Run("notifications --data-dir " + data.string());
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("Delivery: recorded only\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  Look what we have! / Brand new art puzzles for a brand new day!"), std::string::npos);
  EXPECT_NE(shown.out.find("\n4  "), std::string::npos);
  EXPECT_NE(shown.out.find("We miss you! / Come back and relax with new puzzles!\n"), std::string::npos);
}

TEST_F(VantoraRunTest, APlaythroughsEventsReachTheCollectorInOrderOnce) {
  vantora_test::CollectorProcess collector(dir);
  ASSERT_NE(collector.Port(), 0) << "the collector did not start";
  const fs::path data = dir / "data";
  const Result demo = Run("--headless --demo --data-dir " + data.string() + " --collector " + collector.Url());
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  // What the first run had no time to send goes with the next one.
  const Result next = Run("--headless --frames 120 --data-dir " + data.string() + " --collector " + collector.Url());
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const std::vector<nlohmann::json> events = collector.Events();
  // The tutorial's three solves (levels 0 to 2, no level start), the gallery's new puzzle, the replays at higher
  // difficulties (nothing), then the play button's puzzle, left unsolved.
  const std::vector<std::pair<std::string, std::string>> expected = {{"Progress", "0"}, {"Progress", "1"},
                                                                     {"Progress", "2"}, {"StartLevel", "3"},
                                                                     {"Progress", "3"}, {"StartLevel", "4"}};
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i]["event"], expected[i].first) << i;
    EXPECT_EQ(events[i]["params"]["Level"], expected[i].second) << i;
  }
  EXPECT_EQ(events[3]["params"]["PuzzleUID"], "cat");
  int64_t last = 0;
  for (const auto& e : events) {
    EXPECT_GT(e["seq"].get<int64_t>(), last);
    last = e["seq"].get<int64_t>();
    EXPECT_EQ(e["installId"], events[0]["installId"]);
    EXPECT_EQ(e.size(), 5u) << e.dump();  // event, params, time, seq and the install id (added by the collector)
  }
}

}  // namespace

namespace {

// A pixel of a screenshot by its place on the 1080x1920 reference screen, measured from the top left.
struct Shot {
  baker::Image image;
  const uint8_t* At(float x, float y) const {
    const float s = static_cast<float>(image.width) / 1080.f;
    return image.At(static_cast<int>(x * s), static_cast<int>(y * s));
  }
  bool White(float x, float y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 230 && p[1] > 230 && p[2] > 230;
  }
};

}  // namespace

TEST_F(VantoraRunTest, RewardedAdScriptPlaysTheHouseVideoRewardsAndCloses) {
  const fs::path shots = dir / "shots";
  const Result run = Run("--headless --data-dir " + (dir / "data").string() + " --screenshot-dir " + shots.string() +
                         " --script " VANTORA_SOURCE_DIR "/content/scripts/rewarded_ad.json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const size_t reward = run.err.find("Rewarded ad: reward earned (hint)");
  const size_t closed = run.err.find("Rewarded ad: closed (hint)");
  ASSERT_NE(reward, std::string::npos) << run.err;
  ASSERT_NE(closed, std::string::npos) << run.err;
  EXPECT_LT(reward, closed) << "the reward comes before the close";
  EXPECT_EQ(run.err.find("Rewarded ad: reward earned", reward + 1), std::string::npos) << "one reward";

  auto load = [&](const char* name) {
    std::optional<baker::Image> image = tools_png::LoadPng((shots / name).string());
    EXPECT_TRUE(image) << name;
    return Shot{image ? *image : baker::Image(1080, 1920)};
  };
  const Shot playing = load("ad-01-playing.png");
  const Shot ended = load("ad-02-ended.png");
  const Shot back = load("ad-03-back.png");
  // The top-right corner: the countdown's white pill while playing, the white close circle after the end.
  EXPECT_TRUE(playing.White(1080 - 132 - 60, 132)) << "countdown pill";
  EXPECT_TRUE(ended.White(1080 - 132, 132 + 45)) << "close button";
  EXPECT_FALSE(back.White(1080 - 132, 132 + 45)) << "the clip's screen is gone after the close";
  // The first pack's picture (the apple) fills the middle while playing.
  const uint8_t* middle = playing.At(540, 960);
  EXPECT_GT(middle[0], 180);
  EXPECT_LT(middle[2], 140);
}

namespace {

// Positions of `needles` in `text`, in order; npos for one missing or out of order.
std::vector<size_t> InOrder(const std::string& text, const std::vector<std::string>& needles) {
  std::vector<size_t> at;
  size_t from = 0;
  for (const std::string& n : needles) {
    const size_t p = text.find(n, from);
    at.push_back(p);
    if (p == std::string::npos) break;
    from = p + n.size();
  }
  return at;
}

size_t Count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace

// The headless demo is the playthrough of a new player: terms, the three tutorial puzzles, the gallery, a new
// puzzle entered with its flying copy, the result and a shared picture, the marker moving on, a replay at two
// and then three stars, and the back key in every state.
TEST_F(VantoraRunTest, PlaythroughFromAFreshDataFolder) {
  const fs::path data = dir / "data";
  const Result run = Run("--headless --demo --data-dir " + data.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> story = {
      "Main: tutorial started",
      "End Level 0 name of apple",
      "End Level 1 name of fox",
      "End Level 2 name of mushroom",
      "Main: tutorial complete",
      "Main: gallery shown",
      "Main: playing pack_0/cat at difficulty 0, level 3",
      "Start Level 3 UID = cat",
      "Main: solved pack_0/cat at difficulty 0",
      "Main: next puzzle pack_0/dog",
      "Share: picture saved to",
      "Main: gallery shown",
      "Main: playing pack_0/apple at difficulty 1, level 0",
      "Main: gallery shown",
      "Main: playing pack_0/apple at difficulty 1, level 0",
      "Main: solved pack_0/apple at difficulty 1",
      "Main: playing pack_0/apple at difficulty 2, level 0",
      "Main: solved pack_0/apple at difficulty 2",
      "Main: gallery shown",
      "Main: playing pack_0/dog at difficulty 0, level 4",
      "Main: gallery shown",
  };
  const std::vector<size_t> at = InOrder(run.err, story);
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << "missing or out of order: " << story[i];
  EXPECT_EQ(Count(run.err, "Main: playing "), 5u) << "the click during the entering cover was dropped";
  EXPECT_EQ(Count(run.err, "Main: playing pack_0/dog"), 1u) << "only the play button entered it";
  EXPECT_EQ(run.err.find("Start Level 0"), std::string::npos) << "tutorial puzzles and replays report no level start";
  EXPECT_EQ(Count(run.err, "Main: tutorial started"), 1u);
  EXPECT_EQ(run.err.find("could not be created"), std::string::npos) << "the demo is a showcase: no error box";
  EXPECT_EQ(Count(run.err, "Main: result with 1 stars, pack pack_0 3/"), 1u) << "the tutorial's result";
  EXPECT_EQ(Count(run.err, "Main: result with 3 stars, pack pack_0 4/"), 1u) << "the hard replay's result";

  // The same player then meets a puzzle that cannot be made: back to the gallery, told why.
  const Result failing =
      Run("--headless --data-dir " + data.string() +
          " --script " VANTORA_SOURCE_DIR "/content/scripts/puzzle_not_loaded.json --screenshot-dir " +
          (dir / "shots").string());
  EXPECT_EQ(failing.exitCode, 0) << failing.err;
  EXPECT_NE(failing.err.find("MainSceneController: puzzle pack_4/butterfly could not be created; back to the gallery"),
            std::string::npos);

  // What the player earned is stored: the best difficulty of each puzzle.
  const Result dump = Run("--data-dir " + data.string() + " prefs dump");
  const auto prefs = nlohmann::json::parse(dump.out, nullptr, false);
  ASSERT_TRUE(prefs.is_object()) << dump.out;
  const auto pack = nlohmann::json::parse(prefs.value("pack_0", ""), nullptr, false);
  ASSERT_TRUE(pack.is_object()) << dump.out;
  std::map<std::string, int> best;
  for (const auto& p : pack["puzzles"]) best[p["puzzleUID"].get<std::string>()] = p["difficulty"].get<int>();
  const std::map<std::string, int> expected = {{"apple", 2}, {"fox", 0}, {"mushroom", 0}, {"cat", 0}};
  EXPECT_EQ(prefs.find("pack_4"), prefs.end()) << "the puzzle that could not be made stored nothing";
  EXPECT_EQ(best, expected);

  // The shared picture reached the pictures folder, 512 square, not one flat colour.
  std::vector<fs::path> shared;
  EXPECT_FALSE(fs::exists(dir / "home" / "Pictures")) << "a headless run keeps to its data folder";
  const fs::path pictures = data / "Pictures" / "Vantora";
  if (fs::is_directory(pictures))
    for (const auto& e : fs::directory_iterator(pictures)) shared.push_back(e.path());
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].filename().string().rfind("pack_0-cat-", 0), 0u) << shared[0];
  const std::optional<baker::Image> picture = tools_png::LoadPng(shared[0].string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 512);
  EXPECT_EQ(picture->height, 512);

  // The gallery shows the tutorial's puzzles as pictures with one star, and the apple with three at the end.
  auto load = [&](const char* name) {
    std::optional<baker::Image> image = tools_png::LoadPng((data / "demo" / name).string());
    EXPECT_TRUE(image) << name;
    return Shot{image ? *image : baker::Image(1080, 1920)};
  };
  auto gold = [](const uint8_t* p) { return p[0] > 220 && p[1] > 160 && p[1] < 225 && p[2] < 110; };
  auto starsLit = [&](const Shot& shot, float left) {
    // The apple's tile is the first of the first row; its three stars sit along its foot.
    int lit = 0;
    for (float x : {left + 155.f, left + 230.f, left + 305.f}) {
      bool any = false;
      for (float dy = -12.f; dy <= 12.f && !any; dy += 4.f)
        for (float dx = -12.f; dx <= 12.f && !any; dx += 4.f) any = gold(shot.At(x + dx, 798.f + dy));
      lit += any;
    }
    return lit;
  };
  const Shot gallery = load("07-gallery.png");
  int red = 0;
  for (float y = 480.f; y < 740.f; y += 8.f)
    for (float x = 130.f; x < 420.f; x += 8.f) {
      const uint8_t* p = gallery.At(x, y);
      red += p[0] > 180 && p[1] < 110 && p[2] < 110;
    }
  EXPECT_GT(red, 40) << "the apple's 3D picture is drawn on its tile";
  EXPECT_EQ(starsLit(gallery, 54.f), 1);
  EXPECT_EQ(starsLit(load("17-gallery-two-stars.png"), 54.f), 2);
  EXPECT_EQ(starsLit(load("19-gallery-three-stars.png"), 54.f), 3);
}
