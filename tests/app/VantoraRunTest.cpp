#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the built executable with no display, so it always takes the headless path.
class VantoraRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  Result Run(const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " VANTORA_BINARY_DIR
                            "/app/vantora " +
                            args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    return r;
  }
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
  EXPECT_NE(Slurp(data / "vantora.log").find("vantora: ran 120 frames"), std::string::npos) << "the log file";

  const Result dump = Run("--data-dir " + data.string() + " prefs dump");
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  const auto j = nlohmann::json::parse(dump.out, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << dump.out;
  EXPECT_TRUE(j.is_object());
  EXPECT_EQ(dump.err.find("[E]"), std::string::npos) << dump.err;
}

TEST_F(VantoraRunTest, FirstRunStoresTheProfileAndTheNextFindsIt) {
  const fs::path data = dir / "data";
  const Result first = Run("--headless --frames 60 --data-dir " + data.string());
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("You DON'T have user locally"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("Start-up: loading the scene \"Main\""), std::string::npos) << first.err;

  const Result second = Run("--headless --frames 60 --data-dir " + data.string());
  EXPECT_NE(second.err.find("You have locally user with id = 0"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("You DON'T have user locally"), std::string::npos) << second.err;

  const Result dump = Run("--data-dir " + data.string() + " prefs dump");
  const auto j = nlohmann::json::parse(dump.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << dump.out;
  EXPECT_EQ(j.value("USER_PROFILE_DATA", ""), R"({"id":0,"password":""})");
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
  EXPECT_EQ(Slurp(broken / "prefs.sqlite"), "not a database at all, but maybe the player's only copy");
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
          Script(R"([{"step": "waitUntil", "exists": "Main Camera", "timeout": 20},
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
  const Result r = Run("--frames lots");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--frames needs a whole number"), std::string::npos);
  EXPECT_NE(r.err.find("usage: vantora"), std::string::npos);
}

TEST_F(VantoraRunTest, DemoPrintsWhereItsScreenshotsWent) {
  const Result r = Run("--headless --demo --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const fs::path demo = dir / "data" / "demo";
  EXPECT_EQ(r.out, "demo: screenshots in " + demo.string() + "\n");
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(demo)) pngs += e.path().extension() == ".png";
  EXPECT_GE(pngs, 1);
}

}  // namespace
