/*
 * Checks how a folder of WAV files and its JSON index become a clip set, using real files on disk.
 * The fixture tests write the files and the index first, start a log capture, call LoadFolder and
 * then compare both the returned set and the logged errors, because a bad entry is reported in the
 * log and leaves a null clip rather than failing the load. The last test reads the build's own
 * audio folder instead and checks that it is complete.
 */
#include "game/audio/SoundClipLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using Vantora::SoundClipLoader;
using Vantora::SoundType;

class SoundClipLoaderTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // load reads it. No directories are created: a name such as sub/b.wav needs its folder made
  // first.
  void Wav(const std::string& file) {
    const auto bytes = vantora_test::ConstantWav(44100, 441, 0.5f);
    std::ofstream(folder.Path() / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  vantora_test::TempFolder folder;
};

TEST_F(SoundClipLoaderTest, FamiliesKeepTheirOrderAndAMissingClipKeepsItsPlace) {
  Wav("a.wav");
  Wav("b.wav");
  Wav("m.wav");
  // b.wav is listed before a.wav so that sorting by name would show, and BOGUS names a clip that
  // exists so that only its type, 3, can be the reason it is dropped.
  folder.Write(SoundClipLoader::INDEX_FILE, R"({"families": {
      "BTN_CLICK": {"type": 0, "clips": ["b.wav", "gone.wav", "a.wav"]},
      "BOGUS": {"type": 3, "clips": ["a.wav"]}},
    "music": "m.wav"})");
  engine::ScopedLogCapture cap;
  const auto set = SoundClipLoader::LoadFolder(folder.Path());
  ASSERT_EQ(set.families.count(SoundType::BTN_CLICK), 1u);
  const auto& clicks = set.families.at(SoundType::BTN_CLICK);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[0]->name, "b");
  // The slot stays because clips are picked by index: dropping it would move "a" from 2 to 1.
  EXPECT_EQ(clicks[1], nullptr);
  EXPECT_EQ(clicks[2]->name, "a");
  EXPECT_EQ(set.families.size(), 1u);
  ASSERT_NE(set.music, nullptr);
  EXPECT_TRUE(cap->Contains("missing clip", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("family \"BOGUS\"", engine::LogLevel::Error));
}

// Clip names from the index never leave its folder: each unsafe one keeps its place as a missing clip.
TEST_F(SoundClipLoaderTest, ClipNamesOutsideTheFolderAreRefused) {
  Wav("a.wav");
  std::filesystem::create_directories(folder.Path() / "sub");
  // This file exists, so its null slot below comes from the name being refused and not from a
  // failed read.
  Wav("sub/b.wav");
  folder.Write(SoundClipLoader::INDEX_FILE, R"({"families": {
      "BTN_CLICK": {"type": 0, "clips": ["../a.wav", "/etc/passwd", "sub/b.wav", "..", "", "a.wav"]}},
    "music": "../../m.wav"})");
  engine::ScopedLogCapture cap;
  const auto set = SoundClipLoader::LoadFolder(folder.Path());
  const auto& clicks = set.families.at(SoundType::BTN_CLICK);
  ASSERT_EQ(clicks.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(clicks[i], nullptr) << i;
  ASSERT_NE(clicks[5], nullptr);
  EXPECT_EQ(set.music, nullptr);
  EXPECT_TRUE(cap->Contains("clip name \"../a.wav\" is not a single file name", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("clip name \"../../m.wav\"", engine::LogLevel::Error));
}

TEST_F(SoundClipLoaderTest, MissingOrBrokenIndexGivesNoClips) {
  const std::vector<std::pair<const char*, const char*>> cases = {{nullptr, "missing"},
                                                                  {"{not json", "is not a JSON object"},
                                                                  {"[1, 2]", "is not a JSON object"},
                                                                  {"{}", "has no \"families\""}};
  for (const auto& [text, message] : cases) {
    // Clears the index of the previous case; remove() just returns false when there is none. A
    // null text then leaves the folder without an index.
    std::filesystem::remove(folder.Path() / SoundClipLoader::INDEX_FILE);
    if (text) folder.Write(SoundClipLoader::INDEX_FILE, text);
    engine::ScopedLogCapture cap;
    const auto set = SoundClipLoader::LoadFolder(folder.Path());
    EXPECT_TRUE(set.families.empty()) << message;
    EXPECT_EQ(set.music, nullptr) << message;
    EXPECT_TRUE(cap->Contains(message, engine::LogLevel::Error)) << message;
  }
}

TEST(SoundClipLoaderBuild, TheBuildsClipsFillEveryFamily) {
  const std::filesystem::path folder = std::filesystem::path(VANTORA_BINARY_DIR) / "content" / "audio";
  if (!std::filesystem::exists(folder / SoundClipLoader::INDEX_FILE)) GTEST_SKIP() << "audio_clips not built";
  engine::ScopedLogCapture cap;
  const auto set = SoundClipLoader::LoadFolder(folder);
  // The same counts as in Clips() of SoundManagerTest.cpp, so a change to a family's size belongs
  // in both.
  const std::pair<SoundType, size_t> expected[] = {{SoundType::BTN_CLICK, 3},      {SoundType::PUZZLE_SUCCESS, 2},
                                                   {SoundType::PUZZLE_CONNECT, 2}, {SoundType::GALLERY_CLICK, 3},
                                                   {SoundType::ADD_TO_GALLERY, 2}, {SoundType::UI_EXCL_VOICE, 6}};
  for (const auto& [type, count] : expected) {
    ASSERT_EQ(set.families.count(type), 1u) << static_cast<int>(type);
    EXPECT_EQ(set.families.at(type).size(), count) << static_cast<int>(type);
    for (const auto& clip : set.families.at(type)) EXPECT_NE(clip, nullptr);
  }
  EXPECT_NE(set.music, nullptr);
  EXPECT_FALSE(cap->Contains("SoundClipLoader", engine::LogLevel::Error));
}

}  // namespace
