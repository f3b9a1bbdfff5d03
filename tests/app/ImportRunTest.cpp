#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/bake/PictureDecoder.h"
#include "game/core/MyPictures.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

using Result = vantora_test::GameRunResult;
using vantora_test::SlurpFile;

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
  Result Run(const std::string& args) { return vantora_test::RunGame(dir, args); }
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
  const Result game = Run("--headless --frames 240 --data-dir " + data.string());
  EXPECT_EQ(game.exitCode, 0) << game.err;
  // The gallery's pack after the catalogue's: both puzzles in its bundle, no error of theirs on the way.
  const std::string log = game.out + game.err;
  EXPECT_NE(log.find("My pictures: imported puzzles in the gallery: 2"), std::string::npos) << log;
  EXPECT_EQ(log.find("[E] My pictures"), std::string::npos) << log;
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

// The headless script of the feature: two pictures imported, one solved in the game's puzzle screen and
// shared, then the game started again on the same data folder.
TEST_F(ImportRunTest, ImportTwoSolveOneShareItRestart) {
  const fs::path data = dir / "data";
  const Result imported = Run("--data-dir " + data.string() + " import " +
                              Picture("sunset.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(1200, 900))).string() +
                              " " + Picture("sketch.png", test_pictures::Png(test_pictures::MakePhoto(600, 600))).string());
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const Vantora::MyPictures store(data);
  ASSERT_EQ(store.Pictures().size(), 2u);
  const std::string uid = store.Pictures()[0].uid;

  const fs::path shots = dir / "shots";
  const Result played = Run("--headless --data-dir " + data.string() + " --puzzle my_pictures/" + uid +
                            " --difficulty 1 --screenshot-dir " + shots.string() + " --script " VANTORA_SOURCE_DIR
                            "/content/scripts/my_picture_share.json");
  const std::string log = played.out + played.err;
  ASSERT_EQ(played.exitCode, 0) << log;
  EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
  EXPECT_NE(log.find("puzzle: solve end my_pictures/" + uid), std::string::npos) << log;
  // A headless run keeps the shared picture in its data folder's pictures folder.
  const fs::path pictures = data / "Pictures" / "Vantora";
  EXPECT_NE(log.find("ShareConfirmation: picture saved to " + (pictures / ("my_pictures-" + uid)).string()),
            std::string::npos)
      << log;

  // The shared picture is the solved puzzle as the game draws it, framed with a margin of the backdrop and
  // crossed by the glare from top left to bottom right: the source's sun (yellow, upper right), sky (blue,
  // top middle) and hill (green, bottom left of the glare) where the source has them.
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(pictures)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  std::ifstream in(saved[0], std::ios::binary);
  const baker::DecodeResult shared = baker::DecodePicture(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(shared.picture);
  const baker::Image& img = shared.picture->image;
  auto share = [&](double x0, double y0, double x1, double y1, auto&& is) {
    int n = 0, hit = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
      for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x, ++n)
        hit += is(img.At(x, y)) ? 1 : 0;
    return n ? static_cast<double>(hit) / n : 0.0;
  };
  auto yellow = [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 110; };
  auto green = [](const uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; };
  auto blue = [](const uint8_t* p) { return p[2] > p[0] + 40 && p[2] > 150; };
  EXPECT_GT(share(0.55, 0.2, 0.75, 0.4, yellow), 0.3) << "the sun";
  EXPECT_LT(share(0.1, 0.2, 0.3, 0.4, yellow), 0.05) << "no sun on the left";
  EXPECT_GT(share(0.35, 0.1, 0.5, 0.2, blue), 0.5) << "the sky";
  EXPECT_GT(share(0.15, 0.76, 0.6, 0.84, green), 0.5) << "the hill";

  // Restart: both still listed, the other one playable.
  ASSERT_EQ(Vantora::MyPictures(data).Pictures().size(), 2u);
  const Result again = Run("--headless --frames 90 --data-dir " + data.string() + " --puzzle my_pictures/" +
                           Vantora::MyPictures(data).Pictures()[1].uid);
  EXPECT_EQ(again.exitCode, 0) << again.out + again.err;
  EXPECT_EQ((again.out + again.err).find("[E]"), std::string::npos) << again.out + again.err;
}

// A player with imported pictures finds them in the gallery after the tutorial: the section "My pictures"
// after the catalogue's packs, one tile per picture, numbered on from the catalogue's last level.
TEST_F(ImportRunTest, GalleryShowsTheSectionAfterTheCatalogue) {
  const fs::path data = dir / "data";
  const fs::path a = Picture("a.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(800, 600)));
  const fs::path b = Picture("b.png", test_pictures::Png(test_pictures::MakePhoto(300, 400)));
  ASSERT_EQ(Run("--data-dir " + data.string() + " import --difficulty 0 " + a.string() + " " + b.string()).exitCode, 0);
  const fs::path shots = dir / "shots";
  const Result r = Run("--headless --data-dir " + data.string() + " --screenshot-dir " + shots.string() +
                       " --script " VANTORA_SOURCE_DIR "/content/scripts/my_pictures_gallery.json");
  ASSERT_EQ(r.exitCode, 0) << r.out + r.err;
  std::ifstream in(shots / "my-pictures-gallery.png", std::ios::binary);
  const baker::DecodeResult shot = baker::DecodePicture(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(shot.picture);
  const baker::Image& img = shot.picture->image;
  ASSERT_EQ(img.width, 540);
  auto light = [&](int x, int y) {
    const uint8_t* p = img.At(x, y);
    return p[0] > 225 && p[1] > 225 && p[2] > 235;
  };
  int titleWhite = 0;
  for (int y = 510; y < 545; ++y)
    for (int x = 170; x < 370; ++x) titleWhite += light(x, y) ? 1 : 0;
  EXPECT_GT(titleWhite, 300) << "the section's title in white over the backdrop";
  EXPECT_TRUE(light(60, 600)) << "first tile";
  EXPECT_TRUE(light(318, 600)) << "second tile";
  EXPECT_FALSE(light(270, 600)) << "the gap between them";
}

}  // namespace
