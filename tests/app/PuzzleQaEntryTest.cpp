// `vantora --puzzle pack/puzzle`: the built executable, headless, on the packaged content of this build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;
  std::string log;  // stdout and stderr
};

class PuzzleQaEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-puzzle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  Result Run(const std::string& args) {
    const fs::path logFile = dir / "log.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                            std::string(VANTORA_BINARY_DIR) + "/app/vantora --headless --data-dir " +
                            (dir / "data").string() + " " + args + " >" + logFile.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(logFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.log = ss.str();
    return r;
  }
  fs::path dir;
};

TEST_F(PuzzleQaEntryTest, SolvingScriptSolvesThePuzzleOnScreenWithoutErrors) {
  const fs::path shots = dir / "shots";
  const Result r = Run("--puzzle pack_0/fox --screenshot-dir " + shots.string() + " --script " +
                       std::string(VANTORA_SOURCE_DIR) + "/content/scripts/solve_puzzle.json");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  const size_t solve = r.log.find("puzzle: solve pack_0/fox");
  const size_t end = r.log.find("puzzle: solve end pack_0/fox");
  ASSERT_NE(solve, std::string::npos) << r.log;
  ASSERT_NE(end, std::string::npos) << r.log;
  EXPECT_LT(solve, end);
  EXPECT_EQ(r.log.find("[E]"), std::string::npos) << r.log;
  for (const char* png : {"1_scattered.png", "2_turned.png", "3_revealed.png", "4_glare.png"})
    EXPECT_TRUE(fs::exists(shots / png)) << png;
}

TEST_F(PuzzleQaEntryTest, UnknownPuzzleIsSaidAndExitsWithOne) {
  const Result r = Run("--puzzle pack_0/nope --frames 3");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.log.find("no puzzle \"nope\" in the packaged bundle \"pack_0\""), std::string::npos) << r.log;
}

TEST_F(PuzzleQaEntryTest, BadArgumentsExitWithTwo) {
  struct Case {
    const char* args;
    const char* message;
  };
  for (const Case& c : {Case{"--puzzle fox", "--puzzle needs <packUID>/<puzzleUID>, not \"fox\""},
                        Case{"--puzzle pack_0/", "--puzzle needs <packUID>/<puzzleUID>"},
                        Case{"--puzzle pack_0/fox --difficulty 3", "--difficulty needs 0, 1 or 2"}}) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.log.find(c.message), std::string::npos) << c.args << "\n" << r.log;
  }
}

}  // namespace
