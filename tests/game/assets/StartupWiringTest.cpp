// The asset manager and the localiser join the start-up scene and run in the game's start-up order; the puzzle
// factory finds its templates in the bundles.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/BundleFile.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/core/StartupScene.h"
#include "game/flow/PuzzleFactory.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/FakeReviewService.h"
#include "tests/engine/storage/TempDir.h"

namespace Vantora {
namespace {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;

// Runs the real start-up with one pack of one puzzle, using temporary folders for the bundles and
// the locale. Names tie the parts together: the bundle file is called "pack_0" like the pack's
// UID, and its asset "fox_Obj" is the puzzle's UID plus "_Obj".
TEST(StartupWiringTest, BundlesThenLocaleThenPuzzleTemplates) {
  storage_test::TempDir assetsDir;
  storage_test::TempDir resourcesDir;
  const std::string tmpl = R"({"format":"vantora-template","version":1,"name":"fox_Obj","root":{"name":"fox_Obj"}})";
  const auto bytes = engine::BundleFile::Encode({{"fox_Obj", "ObjectTemplate", {tmpl.begin(), tmpl.end()}}});
  storage_test::WriteFile(assetsDir.path() / "pack_0", std::string(bytes.begin(), bytes.end()));
  storage_test::WriteFile(resourcesDir.path() / "Locale_en.json",
                          R"({"LanguageCode":"en","Data":[{"SID":"SID_pack_0","LString":"First Steps"}]})");

  engine::World world;
  // Set before the asset manager joins the scene, so that its start-up looks in the temporary
  // folder.
  PackagedAssetsFolder::Set(world, assetsDir.path());
  engine::MemoryPrefStore prefs;
  engine::PackagedResources resources(resourcesDir.path());
  FakeApplicationServices application;
  FakeReviewService review;
  StartupOptions options;
  // The services are plain pointers to locals of this test, so those locals must stay alive for as
  // long as the world is stepped.
  options.services.prefs = &prefs;
  options.services.resources = &resources;
  options.services.application = &application;
  options.services.review = &review;
  options.catalogue = std::make_shared<PuzzlePacksSO>();
  auto pack = std::make_shared<PackInfo>();
  pack->packUID = "pack_0";
  auto fox = std::make_shared<PuzzleData>();
  fox->puzzleUID = "fox";
  pack->puzzles.push_back(fox);
  options.catalogue->PacksList.push_back(pack);

  // The options are moved away here and must not be read afterwards. The puzzle stays usable below
  // because the test keeps its own shared pointer to it.
  Game& game = BuildStartupScene(world, std::move(options));
  AssetsManager::AddToStartupScene(world, game);
  LocaleManager& locale = LocaleManager::AddToStartupScene(world, game);
  // Chosen before the first step, so the locale that loads does not depend on the machine's
  // language.
  locale.SetSystemLanguage("en");

  engine::ScopedLogCapture cap;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The dictionary is the last thing awaited: the bundles load before it, so the checks below need
  // no wait of their own. The deadline turns a stalled start-up into failed checks instead of a
  // hang.
  while (!locale.CurrentLocaleDictionary && std::chrono::steady_clock::now() < deadline) {
    world.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(cap->Contains("Start-up: loading the asset bundles", engine::LogLevel::Info));
  EXPECT_TRUE(AssetsManager::Instance()->HasAssetBundleDownloaded("pack_0"));
  EXPECT_EQ(LocaleManager::Instance()->Get("SID_pack_0"), "First Steps");
  // The puzzle factory's templates are the asset manager's bundles'.
  const std::shared_ptr<const engine::GameObject> root = PuzzleFactory::Of(world).FindTemplate(*fox);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name(), "fox_Obj");
}

}  // namespace
}  // namespace Vantora
