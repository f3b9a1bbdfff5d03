#include "game/core/DroppedPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/log/Log.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// Two drops, one a picture and one not: both come back, the picture is stored, the other is said.
TEST(DroppedPictures, EachDropIsImportedOrSaid) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-dropped-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  test_pictures::Write(dir / "photo.webp", test_pictures::Webp(test_pictures::MakePhoto(320, 240)));
  test_pictures::Write(dir / "notes.txt", {'h', 'i'});
  engine::ScopedLogCapture log;
  {
    Vantora::DroppedPictures dropped(dir / "data");
    dropped.Add(dir / "photo.webp");
    dropped.Add(dir / "notes.txt");
    std::vector<std::pair<fs::path, Vantora::ImportResult>> done;
    // Bounded so a hang fails the test instead of the suite; this is not a measure of speed.
    for (int i = 0; i < 6000 && done.size() < 2; ++i) {
      for (auto& d : dropped.TakeFinished()) done.push_back(std::move(d));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(done.size(), 2u);
    for (const auto& [file, result] : done) {
      Vantora::DroppedPictures::Log(file, result);
      EXPECT_EQ(result.ok(), file.filename() == "photo.webp") << file;
    }
  }
  EXPECT_EQ(Vantora::MyPictures(dir / "data").Pictures().size(), 1u);
  EXPECT_TRUE(log->Contains("photo.webp dropped and imported as p"));
  EXPECT_TRUE(log->Contains("notes.txt dropped: this is not a PNG, JPEG or WebP picture"));
  fs::remove_all(dir);
}

}  // namespace
