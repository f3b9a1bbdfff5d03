/*
 * Follows a picture file through loading, baking and storing, and back out of the store.
 * MyPictures keeps an index plus a baked puzzle and a PNG for each picture, while solved progress
 * lives in the SQLite preferences under PACK_UID, so removing a picture has to touch both. Tests
 * often open a second MyPictures on the same folder, to check what reached the disk and not just
 * what the first one holds in memory.
 */
#include "game/core/MyPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/content/PuzzleData.h"
#include "game/core/PictureImport.h"
#include "game/core/SaveController.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using baker::PictureFault;
using Vantora::MyPictures;

// Gives each test its own folder, named after the test and the process id so that parallel runs do
// not collide. "in" holds the source pictures and "data" the store and preferences.
class MyPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantora-my-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "in");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The name is independent of the bytes, so a test can give text or a cut file a picture's
  // extension.
  fs::path Picture(const std::string& name, const std::vector<uint8_t>& bytes) {
    test_pictures::Write(dir / "in" / name, bytes);
    return dir / "in" / name;
  }
  // Every file in the store's folder, so a test sees what a failure left behind.
  std::set<std::string> StoredFiles() const {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a folder that does not exist yet yields an empty set instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(dir / "data" / MyPictures::FOLDER, ec))
      names.insert(e.path().filename());
    return names;
  }
  fs::path dir;
};

TEST_F(MyPicturesTest, ImportedPuzzleAndItsProgressSurviveARestart) {
  const fs::path photo = Picture("holiday.jpg", test_pictures::Jpeg(test_pictures::MakePhoto(800, 600)));
  std::string uid;
  {
    MyPictures store(dir / "data");
    const Vantora::ImportResult r = Vantora::ImportPictureFile(photo, {}, 2, store);
    ASSERT_TRUE(r.ok()) << baker::DescribeFault(r.fault) << " " << r.detail;
    uid = r.uid;
    EXPECT_TRUE(MyPictures::IsValidUid(uid));
    EXPECT_EQ(uid.find("holiday"), std::string::npos) << "the UID is the game's, not the file's";
    // Opened in the same folder as the pictures. Preferences, save controller and store all close
    // at the end of this block, so everything read below comes from disk.
    auto prefs = engine::SqlitePrefStore::Open(dir / "data");
    Vantora::SaveController save(*prefs);
    ShardgramTypeDefs::UserProfile::UserProgress progress;
    ShardgramTypeDefs::Puzzles::PuzzleData puzzle;
    puzzle.puzzleUID = uid;
    puzzle.packUID = MyPictures::PACK_UID;
    save.SaveSolvedPuzzle(progress, puzzle, 2);
  }
  fs::remove(photo);  // the store keeps its own copy
  MyPictures store(dir / "data");
  ASSERT_EQ(store.Pictures().size(), 1u);
  EXPECT_EQ(store.Pictures()[0].uid, uid);
  EXPECT_EQ(store.Pictures()[0].difficulty, 2);
  const auto baked = store.LoadBaked(uid);
  ASSERT_TRUE(baked);
  // The bake does not hit the target count exactly; a tenth either way is accepted for difficulty
  // 2.
  EXPECT_NEAR(static_cast<double>(baked->pieces.size()), baker::kPhotoTriangles[2], baker::kPhotoTriangles[2] * 0.1);
  // Decoded from the raw bytes, so the check covers the stored file's content and not just that it
  // exists.
  const auto copy = baker::DecodePicture([&] {
    std::ifstream in(store.PicturePath(uid), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }());
  ASSERT_TRUE(copy.picture) << "the small copy is a PNG";
  // The photo is 800x600, so its width is the longer side and the one that has to match
  // kPhotoWorkSide.
  EXPECT_EQ(copy.picture->image.width, baker::kPhotoWorkSide);
  auto prefs = engine::SqlitePrefStore::Open(dir / "data");
  Vantora::SaveController save(*prefs);
  const auto pack = save.LoadPackProgress(MyPictures::PACK_UID);
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->puzzles.size(), 1u);
  EXPECT_EQ(pack->puzzles[0]->puzzleUID, uid);
  EXPECT_EQ(pack->puzzles[0]->difficulty, 2);
}

TEST_F(MyPicturesTest, DeleteRemovesFilesListEntryAndProgress) {
  const fs::path a = Picture("a.png", test_pictures::Png(test_pictures::MakePhoto(300, 300)));
  const fs::path b = Picture("b.webp", test_pictures::Webp(test_pictures::MakePhoto(400, 300)));
  auto prefs = engine::SqlitePrefStore::Open(dir / "data");
  Vantora::SaveController save(*prefs);
  MyPictures store(dir / "data");
  const auto ra = Vantora::ImportPictureFile(a, {}, 0, store);
  const auto rb = Vantora::ImportPictureFile(b, {}, 0, store);
  ASSERT_TRUE(ra.ok() && rb.ok());
  ShardgramTypeDefs::UserProfile::UserProgress progress;
  // Both pictures get progress, so the test can show that removing one takes only its own entry
  // out of the shared pack record.
  for (const std::string& uid : {ra.uid, rb.uid}) {
    ShardgramTypeDefs::Puzzles::PuzzleData puzzle;
    puzzle.puzzleUID = uid;
    puzzle.packUID = MyPictures::PACK_UID;
    save.SaveSolvedPuzzle(progress, puzzle, 0);
  }
  std::string error;
  ASSERT_TRUE(store.Remove(ra.uid, &save, error)) << error;
  // Exactly three files remain: the index and the two that belong to b. Both of a's files must be
  // gone, not just its index entry.
  EXPECT_EQ(StoredFiles(), (std::set<std::string>{"index.json", rb.uid + ".baked.json", rb.uid + ".png"}));
  // Fresh stores read the index from disk, so a removal made only in memory would fail here.
  EXPECT_FALSE(MyPictures(dir / "data").Find(ra.uid));
  EXPECT_TRUE(MyPictures(dir / "data").Find(rb.uid));
  const auto pack = save.LoadPackProgress(MyPictures::PACK_UID);
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->puzzles.size(), 1u);
  EXPECT_EQ(pack->puzzles[0]->puzzleUID, rb.uid);

  ASSERT_TRUE(store.Remove(rb.uid, &save, error)) << error;
  EXPECT_FALSE(prefs->HasKey(MyPictures::PACK_UID)) << "an emptied pack record goes";
  // An unknown uid is reported as a failure, so a caller can tell that nothing was removed.
  EXPECT_FALSE(store.Remove(rb.uid, &save, error)) << "twice";
}

// The bad inputs: each gives its fault (and a text in both languages), and the store is untouched.
TEST_F(MyPicturesTest, BadPicturesLeaveNothingBehind) {
  const baker::Image photo = test_pictures::MakePhoto(200, 150);
  std::vector<uint8_t> truncated = test_pictures::Jpeg(photo);
  // Half the file still starts as a JPEG, so it is recognised as a picture and fails later, as
  // Broken and not as NotAnImage.
  truncated.resize(truncated.size() / 2);
  baker::Image clear = photo;
  // Alpha is the fourth byte of each pixel (indices 3, 7, 11 and so on). The colours stay, so only
  // the alpha can give the fault.
  for (size_t i = 3; i < clear.rgba.size(); i += 4) clear.rgba[i] = 0;
  // A folder with a picture's name: the extension alone must not let it through.
  fs::create_directories(dir / "in" / "folder.png");
  // The expected faults differ although most names end like pictures, so the verdict has to come
  // from the file itself. The 30000x30000 header claims 900 million pixels, which must be refused
  // and not allocated.
  const struct {
    const char* name;
    fs::path file;
    PictureFault fault;
  } cases[] = {
      {"not an image", Picture("notes.png", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}), PictureFault::NotAnImage},
      {"truncated file", Picture("cut.jpg", truncated), PictureFault::Broken},
      {"0-byte file", Picture("empty.jpg", {}), PictureFault::Empty},
      {"1x1 picture", Picture("dot.png", test_pictures::Png(test_pictures::MakePhoto(1, 1))), PictureFault::TooSmall},
      {"30000x30000 header", Picture("bomb.png", test_pictures::PngClaiming(30000, 30000)),
       PictureFault::TooManyPixels},
      {"fully transparent PNG", Picture("clear.png", test_pictures::Png(clear)), PictureFault::Transparent},
      {"a directory", dir / "in" / "folder.png", PictureFault::NotAFile},
      {"a file that is gone", dir / "in" / "gone.png", PictureFault::Missing},
  };
  std::ifstream en(VANTORA_SOURCE_DIR "/content/Resources/Locale_en.json");
  std::ifstream ru(VANTORA_SOURCE_DIR "/content/Resources/Locale_ru.json");
  const std::string enText((std::istreambuf_iterator<char>(en)), {}), ruText((std::istreambuf_iterator<char>(ru)), {});
  // One store serves all the cases, so anything a failed import left behind would still be there
  // for the cases after it.
  MyPictures store(dir / "data");
  for (const auto& c : cases) {
    const Vantora::ImportResult r = Vantora::ImportPictureFile(c.file, {}, 1, store);
    EXPECT_EQ(r.fault, c.fault) << c.name << ": " << r.detail;
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // count as a match.
    const std::string key = "\"" + std::string(baker::FaultLocaleKey(r.fault)) + "\"";
    EXPECT_NE(enText.find(key), std::string::npos) << c.name << ": no English text " << key;
    EXPECT_NE(ruText.find(key), std::string::npos) << c.name << ": no Russian text " << key;
    EXPECT_TRUE(StoredFiles().empty()) << c.name;
    EXPECT_TRUE(store.Pictures().empty()) << c.name;
  }
}

// A full disk at any of the three writes: the import fails with WriteFailed and leaves the store as it was.
TEST_F(MyPicturesTest, FullDataFolderAtAnyWriteKeepsTheStoreAsItWas) {
  const fs::path first = Picture("first.png", test_pictures::Png(test_pictures::MakePhoto(300, 200)));
  const fs::path second = Picture("second.png", test_pictures::Png(test_pictures::MakePhoto(200, 300)));
  std::string kept;
  {
    MyPictures store(dir / "data");
    ASSERT_TRUE(Vantora::ImportPictureFile(first, {}, 1, store).ok());
    kept = store.Pictures()[0].uid;
  }
  const std::set<std::string> before = StoredFiles();
  // Each round fails one write. With failAt 1, the first file has already reached the disk when
  // the second write fails, so the import must take it away again for StoredFiles() to equal
  // before.
  for (int failAt = 0; failAt < 3; ++failAt) {
    int writes = 0;
    MyPictures store(dir / "data", [&](const fs::path& path, std::string_view bytes, std::string& error) {
      // Counts the write and compares in one step, so only a single write fails; other calls go to
      // the real disk.
      if (writes++ == failAt) {
        error = std::strerror(ENOSPC);
        return false;
      }
      return engine::WriteFileAtomically(path, bytes, error);
    });
    const Vantora::ImportResult r = Vantora::ImportPictureFile(second, {}, 1, store);
    EXPECT_EQ(r.fault, PictureFault::WriteFailed) << "write " << failAt;
    EXPECT_NE(r.detail.find(std::strerror(ENOSPC)), std::string::npos) << r.detail;
    EXPECT_EQ(StoredFiles(), before) << "write " << failAt;
    // Reopened through the normal writer, to show that the index on disk still lists the first
    // picture alone.
    ASSERT_EQ(MyPictures(dir / "data").Pictures().size(), 1u);
    EXPECT_EQ(MyPictures(dir / "data").Pictures()[0].uid, kept);
  }
}

// A picture that goes away once read is still made (its bytes are in memory), from those bytes alone.
TEST_F(MyPicturesTest, PictureRemovedDuringTheBakeStillBecomesItsPuzzle) {
  const fs::path photo = Picture("vanishing.png", test_pictures::Png(test_pictures::MakePhoto(300, 300)));
  Vantora::PictureLoad load = Vantora::LoadPicture(photo);
  ASSERT_TRUE(load.picture);
  fs::remove(photo);
  MyPictures store(dir / "data");
  // Loading, baking and storing are called one by one here, so that the file can be deleted
  // between the first two. The uid is made before the bake because the baked puzzle is created
  // under it.
  const Vantora::ImportResult r =
      Vantora::StoreImport(Vantora::BakeImport(*load.picture, {}, 1, store.MakeUid(), 0), store);
  EXPECT_TRUE(r.ok()) << r.detail;
  // The index, the baked puzzle and the PNG.
  EXPECT_EQ(StoredFiles().size(), 3u);
}

TEST_F(MyPicturesTest, DamagedStoreIsReadAsFarAsItGoes) {
  const fs::path photo = Picture("ok.png", test_pictures::Png(test_pictures::MakePhoto(300, 300)));
  std::string good, broken;
  {
    MyPictures store(dir / "data");
    good = Vantora::ImportPictureFile(photo, {}, 1, store).uid;
    broken = Vantora::ImportPictureFile(photo, {}, 1, store).uid;
  }
  const fs::path folder = dir / "data" / MyPictures::FOLDER;
  // Cuts the baked puzzle off in the middle of a key. The temporary stream closes at the end of
  // the statement, so the text is on disk before the store opens.
  std::ofstream(folder / (broken + ".baked.json")) << "{\"format\": \"vantora-baked-picture\", \"pie";
  // Hand-edited entries: a path for a UID, a duplicate, a picture whose files are gone.
  std::ifstream in(folder / MyPictures::INDEX_FILE);
  std::string index((std::istreambuf_iterator<char>(in)), {});
  // Replaces the last closing bracket with three more entries and a new bracket. This relies on
  // that bracket ending the list of pictures and on the list not being empty, since the added text
  // starts with a comma.
  index.replace(index.rfind(']'), 1,
                ",{\"uid\": \"../../prefs\"},{\"uid\": \"" + good + "\"},{\"uid\": \"p00000000000000ff\"}]");
  std::ofstream(folder / MyPictures::INDEX_FILE) << index;

  engine::ScopedLogCapture log;
  MyPictures store(dir / "data");
  // Of five entries, two remain. The path is not a valid uid, the second entry for good is a
  // duplicate, and the last has no files. The broken picture stays listed because its file exists;
  // it fails only when LoadBaked reads it.
  ASSERT_EQ(store.Pictures().size(), 2u);
  EXPECT_TRUE(store.LoadBaked(good));
  EXPECT_FALSE(store.LoadBaked(broken));
  EXPECT_TRUE(log->Contains("skipped an entry without a valid uid"));
  EXPECT_TRUE(log->Contains("skipped p00000000000000ff, its baked puzzle is missing"));
  EXPECT_TRUE(log->Contains(broken + ".baked.json skipped"));

  // Unlike a bad entry, an index that cannot be parsed loses the whole list: the store opens empty
  // and logs it, without throwing.
  std::ofstream(folder / MyPictures::INDEX_FILE) << "not json at all";
  EXPECT_TRUE(MyPictures(dir / "data").Pictures().empty());
  EXPECT_TRUE(log->Contains("is not a list of pictures"));
}

}  // namespace
