// Phone shapes and a landscape window, by pixels: for a player past the tutorial, the gallery's columns of
// tiles (two on a phone, three across a landscape window) and the solved puzzle stay whole on screen, the result panel
// leaves the picture clear (under it on a tall phone, beside it in landscape) and shows the star earned next to the
// unlit ones, and the solve ends with a burst of particles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/BuiltProgram.h"
#include "tools/png/PngCodec.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ScreenShapesRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("vantora-shapes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    // One player through the tutorial, at the reference shape; each shape then plays on a copy.
    tutorialExit_ = Run("--script " VANTORA_SOURCE_DIR "/content/scripts/tutorial.json --data-dir " +
                        (root_ / "player").string() + " --screenshot-dir " + (root_ / "tutorial").string());
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static int Run(const std::string& args) {
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen HOME=" + (root_ / "home").string() + " " +
        vantora_test::BuiltProgram("app/vantora") + " --headless --seed 3 " + args + " >" +
        (root_ / "out.txt").string() + " 2>" + (root_ / "err.txt").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Plays the shape script at `size` ("450x1000") and returns where its screenshots went.
  fs::path PlayAt(const std::string& size) {
    const fs::path data = root_ / ("data-" + size), shots = root_ / ("shots-" + size);
    fs::remove_all(data);
    fs::copy(root_ / "player", data, fs::copy_options::recursive);
    const int code = Run("--window-size " + size + " --data-dir " + data.string() + " --screenshot-dir " +
                         shots.string() + " --script " VANTORA_SOURCE_DIR "/content/scripts/screen_shapes.json");
    EXPECT_EQ(code, 0) << Slurp(root_ / "err.txt");
    return shots;
  }
  static fs::path root_;
  static int tutorialExit_;
};

fs::path ScreenShapesRunTest::root_;
int ScreenShapesRunTest::tutorialExit_ = -1;

struct Shot {
  baker::Image image;
  int W() const { return image.width; }
  int H() const { return image.height; }
  const uint8_t* At(int x, int y) const { return image.At(x, y); }  // y from the top
  bool Sky(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[2] > p[0] + 8;
  }
  bool White(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
  }
  // The cat's fur: warm yellow and orange.
  bool Fur(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 200 && p[1] > 120 && p[1] < 225 && p[2] < 110;
  }
  bool Gold(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 235 && p[1] > 180 && p[1] < 220 && p[2] < 110;
  }
  // An unlit star: light grey-blue on the white card.
  bool Unlit(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 205 && p[0] < 238 && p[2] > p[0] + 3 && p[2] < 248;
  }
  bool Confetti(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 235 && p[2] < 120 && p[1] > 110;
  }
};

Shot Load(const fs::path& p) {
  std::optional<baker::Image> image = tools_png::LoadPng(p.string());
  EXPECT_TRUE(image) << p;
  return Shot{image ? *image : baker::Image(1, 1)};
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int count = 0;
  void Add(int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    ++count;
  }
};

TEST_F(ScreenShapesRunTest, GalleryAndSolvedPuzzleWholeOnTallPhonesAndInLandscape) {
  ASSERT_EQ(tutorialExit_, 0) << Slurp(root_ / "err.txt");
  struct Case {
    const char* size;
    bool landscape;
  };
  for (const Case& c : {Case{"450x1000", false}, Case{"400x1000", false}, Case{"1000x600", true}}) {
    SCOPED_TRACE(c.size);
    const fs::path shots = PlayAt(c.size);

    // The gallery: the backdrop reaches every corner, and a row of tiles shows both tiles whole.
    const Shot gallery = Load(shots / "shape-gallery.png");
    const int w = gallery.W(), h = gallery.H();
    ASSERT_EQ(std::to_string(w) + "x" + std::to_string(h), c.size);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, 2}}) EXPECT_TRUE(gallery.Sky(x, y)) << x << "," << y;
    const int row = c.landscape ? h / 2 : h / 4;
    int runs = 0, first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (!gallery.White(x, row)) continue;
      if (x == 0 || !gallery.White(x - 1, row)) ++runs;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_GE(runs, c.landscape ? 3 : 2) << "tiles side by side (more where the screen is wide)";
    EXPECT_GE(first, 8) << "the left tile is not cut off";
    EXPECT_LE(last, w - 9) << "the right tile is not cut off";
    // The rows use the width: no broad empty bars at the sides, and they sit centred.
    EXPECT_GT(last - first, w * 7 / 10);
    EXPECT_NEAR(first, w - 1 - last, w / 50);

    // The result: the picture whole, clear of the panel's side of the screen.
    const Shot result = Load(shots / "shape-result.png");
    const int limitY = c.landscape ? h : h * 7 / 10, limitX = c.landscape ? w / 2 : w;
    Box fur;
    for (int y = 0; y < limitY; y += 2)
      for (int x = 0; x < limitX; x += 2)
        if (result.Fur(x, y)) fur.Add(x, y);
    EXPECT_GT(fur.count, 2000) << "the cat is on screen";
    EXPECT_GT(fur.x0, 4);
    EXPECT_GT(fur.y0, 4);
    EXPECT_LT(fur.x1, limitX - 6) << (c.landscape ? "left of the panel" : "not cut at the right");
    EXPECT_LT(fur.y1, limitY - 6) << "above the panel";
    // On the panel: the star earned (base difficulty: one) in a row with the two unlit ones.
    bool starRow = false;
    for (int y = c.landscape ? 0 : limitY; y < h && !starRow; ++y) {
      int gold = 0, unlit = 0;
      for (int x = c.landscape ? w / 2 : 0; x < w; ++x) gold += result.Gold(x, y), unlit += result.Unlit(x, y);
      starRow = gold >= 6 && unlit >= 12 && unlit >= gold;
    }
    EXPECT_TRUE(starRow) << "a lit star beside unlit ones";

    // The burst: confetti in the star and accent colours around the picture, gone by the result.
    const Shot burst = Load(shots / "shape-burst.png");
    auto confettiOutside = [&](const Shot& s) {
      int n = 0;
      for (int y = 0; y < limitY; y += 2)
        for (int x = 0; x < limitX; x += 2)
          if ((x < fur.x0 - 4 || x > fur.x1 + 4 || y < fur.y0 - 4 || y > fur.y1 + 4) && s.Confetti(x, y)) ++n;
      return n;
    };
    EXPECT_GT(confettiOutside(burst), confettiOutside(result) + 20) << "the solve's particles fly out";
  }
}

}  // namespace
