#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/MyPictures.h"
#include "tests/support/TestPictures.h"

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

// `vantora import` as a player types it, then the game started on the same data folder.
class ImportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-import-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "in");
  }
  void TearDown() override { fs::remove_all(dir); }
  Result Run(const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME SDL_VIDEODRIVER=offscreen HOME=" +
                            (dir / "home").string() + " " VANTORA_BINARY_DIR "/app/vantora " + args + " >" +
                            (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    return r;
  }
  fs::path Picture(const std::string& name, const std::vector<uint8_t>& bytes) {
    test_pictures::Write(dir / "in" / name, bytes);
    return dir / "in" / name;
  }
  fs::path dir;
};

TEST_F(ImportRunTest, ImportsPicturesAndTheGameStartsWithThem) {
  const fs::path data = dir / "data";
  const fs::path a = Picture("cat.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(1600, 1200)));
  const fs::path b = Picture("drawing.png", test_pictures::Png(test_pictures::MakePhoto(500, 700)));
  const Result r = Run("--data-dir " + data.string() + " import --difficulty 0 " + a.string() + " " + b.string());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(a.string() + ": imported as p"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(b.string() + ": imported as p"), std::string::npos) << r.out;
  const Vantora::MyPictures store(data);
  ASSERT_EQ(store.Pictures().size(), 2u);
  for (const auto& p : store.Pictures()) {
    EXPECT_EQ(p.difficulty, 0);
    EXPECT_TRUE(store.LoadBaked(p.uid));
  }
  const Result game = Run("--headless --frames 60 --data-dir " + data.string());
  EXPECT_EQ(game.exitCode, 0) << game.err;
  EXPECT_EQ(Vantora::MyPictures(data).Pictures().size(), 2u) << "still there after a run of the game";
}

TEST_F(ImportRunTest, FailureNamesTheFileAndTheReasonAndWritesNothing) {
  const fs::path data = dir / "data";
  const fs::path good = Picture("good.webp", test_pictures::Webp(test_pictures::MakePhoto(400, 400)));
  const fs::path bad = Picture("notes.jpg", {'n', 'o', 't', 'e', 's'});
  const Result r = Run("--data-dir " + data.string() + " import " + bad.string() + " " + good.string() + " " +
                       (dir / "in" / "missing.png").string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("vantora: import: " + bad.string() + ": this is not a PNG, JPEG or WebP picture"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("missing.png: there is no such file"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(good.string() + ": imported as"), std::string::npos) << "the good one still goes in";
  EXPECT_EQ(Vantora::MyPictures(data).Pictures().size(), 1u);

  const Result usage = Run("--data-dir " + data.string() + " import");
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.err.find("import needs at least one picture file"), std::string::npos) << usage.err;
  const Result difficulty = Run("--data-dir " + data.string() + " import --difficulty 5 " + good.string());
  EXPECT_EQ(difficulty.exitCode, 2);
  EXPECT_NE(difficulty.err.find("--difficulty needs 0, 1 or 2"), std::string::npos) << difficulty.err;
}

}  // namespace
