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
  const Result imported =
      Run("--data-dir " + data.string() + " import " +
          Picture("sunset.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(1200, 900))).string() + " " +
          Picture("sketch.png", test_pictures::Png(test_pictures::MakePhoto(600, 600))).string());
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const Vantora::MyPictures store(data);
  ASSERT_EQ(store.Pictures().size(), 2u);
  const std::string uid = store.Pictures()[0].uid;

  const fs::path shots = dir / "shots";
  const Result played = Run("--headless --data-dir " + data.string() + " --puzzle my_pictures/" + uid +
                            " --difficulty 1 --screenshot-dir " + shots.string() +
                            " --script " VANTORA_SOURCE_DIR "/content/scripts/my_picture_share.json");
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
  // The section's end is the gallery's: its rows sit at the bottom, the "+" tile in a row of its own.
  int titleWhite = 0;
  for (int y = 255; y < 290; ++y)
    for (int x = 170; x < 370; ++x) titleWhite += light(x, y) ? 1 : 0;
  EXPECT_GT(titleWhite, 300) << "the section's title in white over the backdrop";
  EXPECT_TRUE(light(60, 440)) << "first tile";
  EXPECT_TRUE(light(318, 440)) << "second tile";
  EXPECT_FALSE(light(270, 440)) << "the gap between them";
  const uint8_t* plus = img.At(270, 648);
  EXPECT_TRUE(plus[0] > 200 && plus[1] < 150 && plus[2] < 80) << "the \"+\" tile's plus, below them";
}

// The whole path through the interface, as a player takes it: after the tutorial the "+" tile (the headless
// chooser answers with a picture the test made), the crop screen, the bake and the new tile without a restart;
// then, after a restart, the new puzzle played from its tile, solved and shared; after another restart its
// picture still on the tile, deleted through its badge and the confirm box.
TEST_F(ImportRunTest, AddPlayShareRestartAndDeleteThroughTheInterface) {
  const fs::path data = dir / "data", shots = dir / "shots";
  const fs::path picture = Picture("holiday.png", test_pictures::Png(test_pictures::MakePhoto(1200, 900)));
  const std::string common = "--headless --data-dir " + data.string() + " --screenshot-dir " + shots.string();
  const Result added = Run(common + " --chosen-picture " + picture.string() +
                           " --script " VANTORA_SOURCE_DIR "/content/scripts/my_pictures_add.json");
  ASSERT_EQ(added.exitCode, 0) << added.out + added.err;
  EXPECT_EQ((added.out + added.err).find("[E] My pictures"), std::string::npos);
  ASSERT_EQ(Vantora::MyPictures(data).Pictures().size(), 1u);
  const Vantora::MyPicture made = Vantora::MyPictures(data).Pictures()[0];
  EXPECT_EQ(made.difficulty, 0) << "the script chose Easy on the crop screen";

  auto shot = [&](const std::string& name) {
    std::ifstream in(shots / name, std::ios::binary);
    baker::DecodeResult r = baker::DecodePicture(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(r.picture) << name;
    return r.picture ? r.picture->image : baker::Image(540, 960);
  };
  auto accent = [](const baker::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return p[0] > 200 && p[1] > 80 && p[1] < 150 && p[2] < 80;
  };
  auto light = [](const baker::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return p[0] > 225 && p[1] > 215 && p[2] > 240;
  };
  // The section alone: the "+" tile in the middle of its row, its "+" in the accent colour.
  const baker::Image add = shot("my-pictures-add.png");
  ASSERT_EQ(add.width, 540);
  EXPECT_TRUE(light(add, 175, 600)) << "the tile";
  EXPECT_TRUE(accent(add, 270, 648)) << "its plus";
  EXPECT_FALSE(light(add, 60, 600)) << "nothing beside it";
  // The crop screen: the white panel, the sky dimmed outside the frame, Easy chosen.
  const baker::Image crop = shot("my-pictures-crop.png");
  EXPECT_TRUE(light(crop, 45, 260)) << "the panel";
  const uint8_t* shade = crop.At(90, 330);
  EXPECT_TRUE(shade[2] > shade[0] + 30 && shade[2] < 150) << "dimmed sky: " << int(shade[0]) << "," << int(shade[2]);
  EXPECT_TRUE(accent(crop, 70, 640)) << "Easy";
  // The new tile first, the "+" moved beside it.
  const baker::Image tile = shot("my-pictures-new-tile.png");
  EXPECT_TRUE(accent(tile, 398, 648)) << "the plus, second";
  EXPECT_TRUE(light(tile, 210, 575)) << "the delete badge on the first";

  const std::string gallery =
      "Canvas/SafeArea/GalleryScreen/Gallery/ScrollView/Viewport/Content/Pack_my_pictures/"
      "Holder/Row/Puzzle_" +
      made.uid;
  auto script = [&](const std::string& name, const std::string& steps) {
    const fs::path file = dir / name;
    std::ofstream(file) << "[\n  {\"step\": \"waitUntil\", \"log\": \"Main: gallery shown\", \"timeout\": 30},\n"
                           "  {\"step\": \"scrollGallery\", \"pack\": \"my_pictures\"},\n"
                           "  {\"step\": \"waitSeconds\", \"seconds\": 1.0},\n"
                        << steps << "  {\"step\": \"quit\", \"code\": 0}\n]\n";
    return file.string();
  };
  const Result played = Run(
      common + " --script " +
      script("play.json",
             "  {\"step\": \"tap\", \"object\": \"" + gallery +
                 "\"},\n"
                 "  {\"step\": \"waitSeconds\", \"seconds\": 3.5},\n"
                 "  {\"step\": \"solvePuzzle\", \"timeout\": 120},\n"
                 "  {\"step\": \"waitUntil\", \"log\": \"Main: solved my_pictures/\", \"timeout\": 15},\n"
                 "  {\"step\": \"waitSeconds\", \"seconds\": 1.5},\n"
                 "  {\"step\": \"screenshot\", \"file\": \"solved.png\"},\n"
                 "  {\"step\": \"tap\", \"object\": \"Canvas/SafeArea/PuzzleUI/ResultPanel/Card/ShareButton\"},\n"
                 "  {\"step\": \"waitUntil\", \"log\": \"ShareConfirmation: picture saved to\", \"timeout\": 5},\n"));
  const std::string playLog = played.out + played.err;
  ASSERT_EQ(played.exitCode, 0) << playLog;
  EXPECT_NE(playLog.find("solved my_pictures/" + made.uid), std::string::npos) << playLog;
  EXPECT_NE(playLog.find("picture saved to " + (data / "Pictures" / "Vantora" / ("my_pictures-" + made.uid)).string()),
            std::string::npos)
      << playLog;

  const Result deleted =
      Run(common + " --script " +
          script("delete.json",
                 "  {\"step\": \"screenshot\", \"file\": \"restarted.png\"},\n"
                 "  {\"step\": \"tap\", \"object\": \"" +
                     gallery +
                     "/DeleteButton\"},\n"
                     "  {\"step\": \"waitUntil\", \"log\": \"My pictures: asked to delete\", \"timeout\": 5},\n"
                     "  {\"step\": \"waitSeconds\", \"seconds\": 1.0},\n"
                     "  {\"step\": \"screenshot\", \"file\": \"confirm.png\"},\n"
                     "  {\"step\": \"tap\", \"object\": \"Canvas/SafeArea/ConfirmPanel/InnerPanel/YesButton\"},\n"
                     "  {\"step\": \"waitUntil\", \"log\": \"Gallery: rebuilt\", \"timeout\": 5},\n"
                     "  {\"step\": \"waitSeconds\", \"seconds\": 1.0},\n"
                     "  {\"step\": \"screenshot\", \"file\": \"deleted.png\"},\n"));
  ASSERT_EQ(deleted.exitCode, 0) << deleted.out + deleted.err;
  // After the restart the tile shows the solved picture (the sky's blue), not the unsolved number's face.
  const baker::Image restarted = shot("restarted.png");
  int blue = 0;
  for (int y = 600; y < 760; ++y)
    for (int x = 50; x < 230; ++x) {
      const uint8_t* p = restarted.At(x, y);
      blue += p[2] > p[0] + 60 ? 1 : 0;
    }
  EXPECT_GT(blue, 2000) << "the solved picture on the tile";
  // The confirm box: the screen dimmed, the accent yes.
  const baker::Image confirm = shot("confirm.png");
  EXPECT_TRUE(accent(confirm, 300, 555)) << "Delete";
  EXPECT_TRUE(light(confirm, 100, 555)) << "No";
  // Gone: the tile, the files, the record.
  const baker::Image after = shot("deleted.png");
  EXPECT_TRUE(accent(after, 270, 648)) << "the plus alone again";
  EXPECT_TRUE(Vantora::MyPictures(data).Pictures().empty());
  EXPECT_FALSE(fs::exists(Vantora::MyPictures(data).BakedPath(made.uid)));
  EXPECT_FALSE(fs::exists(Vantora::MyPictures(data).PicturePath(made.uid)));
  const Result prefs = Run("--data-dir " + data.string() + " prefs dump");
  EXPECT_EQ(prefs.out.find(made.uid), std::string::npos) << prefs.out;
}

}  // namespace
