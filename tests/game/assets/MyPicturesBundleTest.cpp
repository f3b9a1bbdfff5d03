/*
 * Imports one picture file twice into a temporary store, damages the second baked result, and
 * checks what the store then offers. The bundle built from it serves the good puzzle and leaves
 * the damaged one out with a log entry, while the pack made from the same store still lists both.
 * The order matters: the empty store is tried before the first import, and the damage is done
 * before the bundle is built.
 */
#include "game/assets/MyPicturesBundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ObjectTemplate.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "game/audio/SoundComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/PictureImport.h"
#include "game/locale/LocaleComponents.h"
#include "game/puzzle/PuzzleCreation.h"
#include "tests/support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

// The game's components, so the templates are read as the game reads a pack's.
void RegisterGameComponents() {
  Vantora::PuzzleCreation::RegisterComponents();
  Vantora::RegisterSoundComponents();
  Vantora::RegisterCoreComponents();
  Vantora::RegisterLocaleComponents();
}

TEST(MyPicturesBundle, EveryReadablePictureBecomesAPlayableTemplate) {
  RegisterGameComponents();
  // The process id keeps runs at the same time apart. The folder is removed first because pictures
  // left by an aborted run would break the empty-store check.
  const fs::path dir = fs::temp_directory_path() / ("vantora-my-bundle-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  test_pictures::Write(dir / "a.png", test_pictures::Png(test_pictures::MakePhoto(300, 300)));
  Vantora::MyPictures store(dir / "data");
  EXPECT_FALSE(Vantora::MyPicturesBundle::Build(store, engine::Json::object())) << "nothing imported, no bundle";
  const std::string good = Vantora::ImportPictureFile(dir / "a.png", {}, 0, store).uid;
  const std::string damaged = Vantora::ImportPictureFile(dir / "a.png", {}, 1, store).uid;
  // Well-formed JSON without any of a picture's fields, so the rejection has to come from reading
  // the contents. The temporary stream closes at the end of the statement, which puts the text on
  // disk before Build runs.
  std::ofstream(store.BakedPath(damaged)) << "{}";

  // Capture starts after the imports, so their messages cannot satisfy the check for the skipped
  // file.
  engine::ScopedLogCapture log;
  const auto bundle = Vantora::MyPicturesBundle::Build(store, engine::Json::object());
  ASSERT_TRUE(bundle);
  const auto tmpl = bundle->LoadAsset<engine::ObjectTemplate>(good + "_Obj");
  ASSERT_TRUE(tmpl && tmpl->Root()) << "the template reads with the game's components";
  EXPECT_TRUE(bundle->LoadAsset<engine::Mesh>(good)) << "its picture mesh";
  EXPECT_FALSE(bundle->Contains(damaged + "_Obj")) << "a damaged puzzle is left out";
  EXPECT_TRUE(log->Contains(damaged + ".baked.json skipped"));

  const auto pack = Vantora::MyPicturesBundle::MakePack(store);
  EXPECT_EQ(pack->packUID, "my_pictures");
  // The damaged puzzle still counts here, although the bundle lacks it. The size is asserted
  // because the next lines index the list; index 0 is the picture imported first.
  ASSERT_EQ(pack->puzzles.size(), 2u);
  EXPECT_EQ(pack->puzzles[0]->puzzleUID, good);
  EXPECT_EQ(pack->puzzles[0]->packUID, "my_pictures");
  fs::remove_all(dir);
}

}  // namespace
