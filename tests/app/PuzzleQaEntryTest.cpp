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

#include "tests/support/BuiltProgram.h"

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
  // `env`: more VAR=value words for the run's environment.
  Result Run(const std::string& args, const std::string& env = "") {
    const fs::path logFile = dir / "log.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env +
                            " " + vantora_test::BuiltProgram("app/vantora") + " --headless --data-dir " +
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

// The solve moment frame by frame: as the pieces fly together, at the end of the solve and through the reveal
// and the glare, every frame shows the whole picture (no frame where it blinks out or breaks into blocks of
// backdrop); the reveal's wireframe shows in its middle and is gone from the pieces before it and after it.
TEST_F(PuzzleQaEntryTest, EveryFrameAroundASolveShowsTheWholePictureAndTheRevealsWireframe) {
  const fs::path shots = dir / "shots";
  const Result r = Run("--seed 7 --puzzle pack_0/fox --screenshot-dir " + shots.string() + " --script " +
                       std::string(VANTORA_SOURCE_DIR) + "/content/scripts/solve_moment.json");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // Over a box that holds the fox wherever the result moves it: the share of pixels that are picture (not the
  // sky's blue-violet), and the wireframe's light orange (white mixed into the fox's orange).
  struct Measure {
    double picture = 0;
    int wire = 0;
  };
  auto measure = [](const Picture& pic) {
    Measure m;
    int total = 0;
    for (int y = 150; y < 650; y += 2)
      for (int x = 30; x < 510; x += 2) {
        const auto c = pic.At(x, y);
        ++total;
        m.picture += !(c[2] > c[0] + 8);
        m.wire += c[0] > 240 && c[1] > 150 && c[1] < 235 && c[2] > 100 && c[2] < 200 && c[0] - c[2] > 40;
      }
    m.picture /= total;
    return m;
  };
  std::vector<std::string> names = {"fly-0.png", "fly-1.png", "fly-2.png", "fly-3.png"};
  for (int i = 0; i < 20; ++i) names.push_back((i < 10 ? "solve-0" : "solve-") + std::to_string(i) + ".png");
  std::vector<Measure> m;
  for (const std::string& name : names) {
    const Picture pic = Picture::Load(shots / name);
    ASSERT_EQ(pic.width, 540) << name;
    m.push_back(measure(pic));
  }
  const double whole = m[3].picture;  // the pieces together, the frame before the solve ends
  EXPECT_GT(whole, 0.3);
  for (size_t i = 0; i < m.size(); ++i)
    EXPECT_NEAR(m[i].picture, whole, 0.03) << names[i] << ": the whole picture on every frame";
  const int before = m[4].wire;  // the solve's last frame: still the pieces
  int peak = 0;
  for (size_t i = 9; i <= 14; ++i) peak = std::max(peak, m[i].wire);  // 0.1 to 0.4 s into the reveal
  EXPECT_LT(before, 400) << "no wireframe on the pieces";
  EXPECT_GT(peak, std::max(1000, 20 * before)) << "the wireframe shows during the reveal";
  EXPECT_LT(m[16].wire, peak / 10) << names[16] << ": faded out into the finished model";
}

// The hint for a video through the puzzle's own screen: a drag, the hint button once the house video is ready,
// the video, the slider, the solve, the result and a share into a pictures folder of the run's own.
TEST_F(PuzzleQaEntryTest, HintVideoScriptEarnsTheSliderThenSolvesAndShares) {
  const fs::path shots = dir / "shots";
  const fs::path home = dir / "home";
  fs::create_directories(home);
  const Result r = Run("--puzzle pack_0/cat --ad-fill always --screenshot-dir " + shots.string() + " --script " +
                           std::string(VANTORA_SOURCE_DIR) + "/content/scripts/hint_video.json",
                       "HOME=" + home.string() + " XDG_CONFIG_HOME=" + (home / ".config").string());
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find("[E]"), std::string::npos) << r.log;
  // In this order, each once.
  const char* const steps[] = {"PuzzleUI: hint button shown",
                               "House video: playing clip 1",
                               "PuzzleUI: hint 1 earned, the slider shows",
                               "House video: closed after the end",
                               "puzzle: solve end pack_0/cat",
                               "ShareConfirmation: picture saved to /",  // the data folder is not under the home
                               "the QA entry plays it again"};
  size_t at = 0;
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    const size_t found = r.log.find(step, at);
    ASSERT_NE(found, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(step, found + 1), std::string::npos) << "once";
    at = found;
  }
  EXPECT_EQ(r.log.find("PuzzleUI: hint 2 earned"), std::string::npos);

  // The shared copy, framed as on screen: the cat's yellow cheeks and dark nose, the sky in the corner.
  std::vector<fs::path> saved;
  // A headless run keeps it in its data folder, never in the home's pictures folder.
  EXPECT_FALSE(fs::exists(home / "Pictures"));
  for (const auto& e : fs::directory_iterator(dir / "data" / "Pictures" / "Vantora")) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  const Picture shared = Picture::Load(saved[0]);
  ASSERT_EQ(shared.width, 512);
  ASSERT_EQ(shared.height, 512);
  EXPECT_TRUE(shared.Near(150, 400, {255, 190, 36}, 24)) << "left cheek";
  EXPECT_TRUE(shared.Near(300, 420, {255, 190, 36}, 24)) << "right cheek";
  EXPECT_TRUE(shared.Near(256, 300, {26, 26, 25}, 24)) << "nose";
  EXPECT_TRUE(shared.Near(8, 8, {128, 179, 245}, 30)) << "the backdrop's sky";

  auto load = [&](const char* name) {
    Picture p = Picture::Load(shots / name);
    EXPECT_EQ(p.width, 540) << name;
    return p;
  };
  // Buttons under white labels and icons take the deeper accent.
  const std::array<int, 3> accent{255, 138, 61}, buttonAccent{224, 106, 27}, navy{46, 58, 89};
  const Picture overlay = load("hint-01-overlay.png"), button = load("hint-02-button.png"),
                video = load("hint-03-video.png"), slider = load("hint-04-slider.png"),
                result = load("hint-05-result.png"), note = load("hint-06-shared.png");
  if (overlay.rgb.empty() || button.rgb.empty() || video.rgb.empty() || slider.rgb.empty() || result.rgb.empty() ||
      note.rgb.empty())
    return;
  // The back button top-left: a white disc with the dark arrow; the turn invitation's dark outline below the puzzle.
  EXPECT_TRUE(overlay.Near(20, 45, {240, 244, 252}, 16)) << "back button";
  EXPECT_TRUE(overlay.Near(45, 45, navy, 24)) << "its arrow";
  int outline = 0;
  for (int y = 785; y < 885; ++y)
    for (int x = 195; x < 345; ++x) outline += overlay.Near(x, y, navy, 24);
  EXPECT_GT(outline, 200) << "the turn invitation";
  // The hint button bottom-right only once a video is ready, with the white video badge.
  EXPECT_FALSE(overlay.Near(440, 882, buttonAccent, 12));
  EXPECT_TRUE(button.Near(440, 882, buttonAccent, 12)) << "hint button";
  EXPECT_TRUE(button.Near(505, 848, {255, 255, 255}, 8)) << "its badge";
  // The video: the first pack's picture (the apple) in the middle.
  const auto middle = video.At(270, 450);
  EXPECT_GT(middle[0], 180);
  EXPECT_LT(middle[2], 140);
  // After it the slider fills from the left at the top; the button is gone.
  EXPECT_TRUE(slider.Near(160, 46, accent, 12)) << "hint slider";
  EXPECT_FALSE(slider.Near(440, 882, buttonAccent, 12));
  // The result: the white card, the accent continue; the slider gone with the controls.
  EXPECT_TRUE(result.Near(40, 780, {252, 252, 254}, 8)) << "result card";
  EXPECT_TRUE(result.Near(100, 862, buttonAccent, 12)) << "continue";
  EXPECT_FALSE(result.Near(160, 46, accent, 40)) << "no slider on the result";
  // The share note across the top: dark, with the white open-folder button.
  EXPECT_TRUE(note.Near(30, 70, navy, 8)) << "share note";
  EXPECT_TRUE(note.Near(420, 70, {255, 255, 255}, 8)) << "open folder";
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
