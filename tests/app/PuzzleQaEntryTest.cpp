// `vantora --puzzle pack/puzzle`: the built executable, headless, on the packaged content of this build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;
  std::string log;  // stdout and stderr
};

struct Orange {
  double inside = 0;   // share of all pixels that are orange and inside the box
  double outside = 0;  // share of all pixels that are orange and outside it
};

// A decoded screenshot, RGB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  static Picture Load(const fs::path& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
      p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
      stbi_image_free(data);
    }
    return p;
  }
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  bool Near(int x, int y, std::array<int, 3> want, int tolerance) const {
    const auto got = At(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > tolerance) return false;
    return true;
  }
  // Rows from `below` down are left out (the result panel's accent button lives there).
  Orange CountOrange(int x0, int y0, int x1, int y1, int below = 1 << 30) const {
    Orange o;
    const double total = static_cast<double>(width) * height;
    for (int y = 0; y < std::min(height, below); ++y) {
      for (int x = 0; x < width; ++x) {
        const auto c = At(x, y);
        if (!(c[0] > 200 && c[1] >= 60 && c[1] <= 170 && c[2] < 90)) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? o.inside : o.outside) += 1 / total;
      }
    }
    return o;
  }
};

class PuzzleQaEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-puzzle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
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
  // Pixels, not only files: the backdrop's two ends in the corners, the fox's orange in every shot, and once
  // revealed the picture whole in the middle (little orange left outside it). A black or empty frame fails.
  struct Shot {
    const char* file;
    bool whole;  // the pieces have come together
  };
  for (const Shot& shot : {Shot{"1_scattered.png", false}, Shot{"2_turned.png", false}, Shot{"3_revealed.png", true},
                           Shot{"4_glare.png", true}}) {
    SCOPED_TRACE(shot.file);
    const Picture pic = Picture::Load(shots / shot.file);
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    EXPECT_TRUE(pic.Near(5, 5, {128, 179, 245}, 24)) << "the backdrop's top colour";
    EXPECT_TRUE(pic.Near(5, pic.height - 5, {242, 231, 255}, 24)) << "the backdrop's bottom colour";
    // The result panel, once the solve has ended, rises from the bottom 240 rows with its accent button.
    const Orange o = pic.CountOrange(135, 240, 405, 720, 720);
    EXPECT_GT(o.inside + o.outside, 0.03) << "the fox's orange is on screen";
    EXPECT_GT(o.inside, 0.03);
    if (shot.whole) {
      EXPECT_LT(o.outside, 0.03) << "the pieces are together in the middle";
    }
  }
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
                        Case{"--puzzle pack_0/fox --difficulty 3", "--difficulty needs 0, 1 or 2"},
                        Case{"--puzzle ../fox", "--puzzle needs a plain <packUID>/<puzzleUID>"},
                        Case{"--puzzle ../../etc/passwd", "--puzzle needs a plain <packUID>/<puzzleUID>"},
                        Case{"--puzzle ./fox", "--puzzle needs a plain <packUID>/<puzzleUID>"}}) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.log.find(c.message), std::string::npos) << c.args << "\n" << r.log;
  }
}

}  // namespace
