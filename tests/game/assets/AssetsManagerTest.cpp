/*
 * Checks how AssetsManager finds, registers and serves bundles that lie in a packaged folder,
 * without any server. The fixture writes small real bundles into a temporary folder, points the
 * world at it, and StartUp then steps frames until the manager's InitializeCoroutine ends.
 * Registered bundles sit in the LoadedBundles of the StreamingAssetsHandler, which the lookups by
 * bundle and asset name read from. Files, catalogue and arrival hook must be in place before
 * StartUp, since it decides there what to read. The last test covers the folder setting itself,
 * which belongs to a world and goes with it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/GameContext.h"
#include "tests/engine/storage/TempDir.h"

namespace Vantora {
namespace {

using ShardgramTypeDefs::Puzzles::PackInfo;

// Builds the smallest template used here: a root object without children that bears the same name
// as the template. The name is put into the JSON unescaped, so it must not contain quotes or
// backslashes.
std::vector<uint8_t> TemplateBytes(const std::string& name) {
  const std::string text =
      R"({"format":"vantora-template","version":1,"name":")" + name + R"(","root":{"name":")" + name + R"("}})";
  return {text.begin(), text.end()};
}

// One triangle: three corners and three indices that refer to them. The real encoder is used, so a
// lookup has to decode the bytes as it would those of any other mesh.
std::vector<uint8_t> TriangleMesh() {
  engine::MeshData mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.indices = {0, 1, 2};
  return engine::AssetCodec::EncodeMesh(mesh);
}

// A texture of one pixel. Width times height must match the number of pixels, here 1 times 1.
std::vector<uint8_t> Sprite() {
  engine::TextureData tex;
  tex.width = tex.height = 1;
  tex.pixels = {engine::Color32{10, 20, 30, 255}};
  return engine::AssetCodec::EncodeTexture(tex);
}

// A packaged-assets folder with one pack bundle ("pack_a": the fox), the interface bundle, and a catalogue that
// also names a pack that is not packaged ("pack_b").
class AssetsManagerTest : public ::testing::Test {
 protected:
  // The folder is set and filled before a test can start the manager. The service pointers are
  // filled in before GameContext is created, because it receives services at that point.
  void SetUp() override {
    PackagedAssetsFolder::Set(world, dir.path());
    // Each entry is an asset name, a type name and the encoded bytes. A lookup for the puzzle fox
    // depends on both names here: fox_Obj for the template and fox for the mesh.
    WriteBundle("pack_a", {{"fox_Obj", "ObjectTemplate", TemplateBytes("fox_Obj")}, {"fox", "Mesh", TriangleMesh()}});
    WriteBundle("general_ui",
                {{"InfoPanel", "ObjectTemplate", TemplateBytes("InfoPanel")}, {"bg_sea", "Texture2D", Sprite()}});
    services.prefs = &prefs;
    services.application = &application;
    context = &world.AddSystem<GameContext>(services);
  }

  // The file is named after the bundle, with no extension, and an existing one is replaced by a
  // test that needs other content. The length is passed explicitly because encoded bytes can
  // contain zeros, at which a plain C string would end.
  void WriteBundle(const std::string& name, std::vector<engine::BundleEntry> entries) {
    const std::vector<uint8_t> bytes = engine::BundleFile::Encode(std::move(entries));
    storage_test::WriteFile(dir.path() / name,
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  void AddCatalogue(std::vector<std::string> packUIDs) {
    // An existing ConfigManager is reused, so repeated calls add to one catalogue. A test that
    // never calls this method has no ConfigManager at all, which is a case of its own below.
    ConfigManager* config = ConfigManager::Exist() ? ConfigManager::Instance()
                                                   : world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();
    for (const auto& uid : packUIDs) {
      auto pack = std::make_shared<PackInfo>();
      pack->packUID = uid;
      config->PackInfos.Add(uid, pack);
    }
  }

  // Runs the manager's start-up to its end, frame by frame, as the game's start routine waits for it.
  AssetsManager* StartUp() {
    // An existing manager is reused so that a test can create it first and set up its components
    // before the start-up runs.
    AssetsManager* assets = AssetsManager::Exist() ? AssetsManager::Instance()
                                                   : world.CreateObject("AssetsManager")->AddComponent<AssetsManager>();
    engine::RoutineHandle init = assets->StartRoutine(assets->InitializeCoroutine());
    // Packaged bundles are read on a worker thread: give it real time, not just frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (init.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      world.Step(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns a pointer. After a timeout the caller still gets the manager, and its own
    // checks run on.
    EXPECT_FALSE(init.IsRunning()) << "start-up did not finish";
    return assets;
  }

  // Declared first and therefore destroyed last, so the files remain in place until the world that
  // reads them is gone.
  storage_test::TempDir dir;
  engine::World world;
  engine::MemoryPrefStore prefs;
  FakeApplicationServices application;
  GameContext::Services services;
  GameContext* context = nullptr;
};

// The catalogue decides what is looked for and the folder what is found. A pack that is listed but
// not packaged, pack_b, is a normal case: it stays unregistered and no loading error is logged.
TEST_F(AssetsManagerTest, StartUpRegistersThePackagedPacksOnly) {
  AddCatalogue({"pack_a", "pack_b"});
  engine::ScopedLogCapture cap;
  AssetsManager* assets = StartUp();
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("pack_a"));
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("pack_b"));
  // The interface bundle waits for its first lookup.
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("general_ui"));
  EXPECT_FALSE(cap->Contains("Unable to", engine::LogLevel::Error));
  EXPECT_TRUE(assets->StreamingAssetsHandler);
  EXPECT_TRUE(assets->AssetBundlesDownloadHandler());
  EXPECT_EQ(assets->StreamingAssetsHandler.Get(), assets->GetGameObject().GetComponent<StreamingAssetsHandler>());
}

// A browser's first visit: the page brings most packaged files after the first screen. The start-up does not wait
// for them and the cache pass leaves them to the page; each bundle is registered as its file lands, and one whose
// file never comes stays unregistered, as a pack that is not packaged.
TEST_F(AssetsManagerTest, PackagedBundlesOnTheirWayAreRegisteredWhenTheyLand) {
  AddCatalogue({"pack_a", "pack_c", "pack_d"});
  // Holds full paths and not bundle names, because the hook below is asked by path. None of these
  // files exists in the folder yet.
  std::set<std::string> onTheWay;
  for (const char* name : {"pack_c", "pack_d", StreamingAssetsHandler::EMOJI_FONT_BUNDLE})
    onTheWay.insert(PackagedAssetsFolder::PathOf(name));
  // The manager and its handler are created by hand because FileArriving has to be set before the
  // start-up asks it. StartUp then finds this manager and uses it.
  AssetsManager* manager = world.CreateObject("AssetsManager")->AddComponent<AssetsManager>();
  auto* handler = manager->GetGameObject().AddComponent<StreamingAssetsHandler>();
  // The set is captured by reference, so emptying it later changes what the hook answers. It must
  // stay alive for as long as the world is stepped.
  handler->FileArriving = [&onTheWay](const std::string& path) { return onTheWay.count(path) != 0; };
  engine::ScopedLogCapture cap;
  AssetsManager* assets = StartUp();
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("pack_a"));
  for (const char* name : {"pack_c", "pack_d", StreamingAssetsHandler::EMOJI_FONT_BUNDLE}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(assets->HasAssetBundleDownloaded(name));
    EXPECT_TRUE(assets->IsBundleArriving(name));
    // This error belongs to packs that are neither packaged nor cached. Logging it for a bundle
    // still on its way would report a pack as missing too early.
    EXPECT_FALSE(cap->Contains(std::string("No cached version: ") + name, engine::LogLevel::Error));
  }
  world.Step(0.5f);
  EXPECT_TRUE(assets->IsBundleArriving("pack_c")) << "nothing landed yet";

  // The files are written before the set is emptied, with no step in between. A path that is no
  // longer arriving and has no file counts as failed, which is the state left for pack_d alone.
  WriteBundle("pack_c", {{"cat_Obj", "ObjectTemplate", TemplateBytes("cat_Obj")}});
  WriteBundle(StreamingAssetsHandler::EMOJI_FONT_BUNDLE, {{"notes", "Text", {'e'}}});
  onTheWay.clear();  // pack_d's fetch failed
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop needs frames and real time: the frames let the handler look for the files again, and
  // the short sleep lets the reading go on. The deadline turns a hang into failed checks below.
  while ((assets->IsBundleArriving("pack_c") || assets->IsBundleArriving(StreamingAssetsHandler::EMOJI_FONT_BUNDLE)) &&
         std::chrono::steady_clock::now() < deadline) {
    world.Step(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("pack_c"));
  EXPECT_TRUE(assets->GetPuzzleFromBundle("cat", "pack_c"));
  EXPECT_TRUE(assets->HasAssetBundleDownloaded(StreamingAssetsHandler::EMOJI_FONT_BUNDLE));
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("pack_d"));
  EXPECT_FALSE(assets->IsBundleArriving("pack_d"));
  EXPECT_TRUE(cap->Contains("Packaged bundle pack_d did not arrive", engine::LogLevel::Warning));
}

// The emoji face is needed by no text of the first screens: its bundle is registered once read, without holding
// the start-up, so a slow read of its megabytes never delays the first screen.
TEST_F(AssetsManagerTest, TheEmojiFaceIsRegisteredAfterTheStartUpWithoutALookup) {
  // The file is there before the start-up, unlike in the test above, so nothing has to arrive and
  // only the reading can delay the registration.
  WriteBundle(StreamingAssetsHandler::EMOJI_FONT_BUNDLE, {{"notes", "Text", {'e'}}});
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop only asks whether the bundle is registered and requests no asset from it, so the
  // registration cannot have been caused by a lookup.
  while (!assets->HasAssetBundleDownloaded(StreamingAssetsHandler::EMOJI_FONT_BUNDLE) &&
         std::chrono::steady_clock::now() < deadline) {
    world.Step(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(assets->HasAssetBundleDownloaded(StreamingAssetsHandler::EMOJI_FONT_BUNDLE));
  EXPECT_FALSE(assets->IsBundleArriving(StreamingAssetsHandler::EMOJI_FONT_BUNDLE));
}

// There is no ConfigManager here. The registry stays empty although pack_a lies in the folder,
// which shows that packs are taken from the catalogue and not from a listing of the folder. The
// start-up still runs to its end.
TEST_F(AssetsManagerTest, StartUpWithoutCatalogueReportsAndGoesOn) {
  engine::ScopedLogCapture cap;
  AssetsManager* assets = StartUp();
  EXPECT_TRUE(cap->Contains("ERROR loading resource Settings!", engine::LogLevel::Error));
  EXPECT_TRUE(assets->StreamingAssetsHandler->LoadedBundles.empty());
}

TEST_F(AssetsManagerTest, CorruptPackagedBundleIsLeftUnregistered) {
  std::string bytes = storage_test::ReadFile(dir.path() / "pack_a");
  // XOR with a value other than zero always changes the byte, for example 0x41 into 0x61. The file
  // keeps its length, so only a check of the content can notice the damage.
  bytes[bytes.size() / 2] ^= 0x20;
  storage_test::WriteFile(dir.path() / "pack_a", bytes);
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("pack_a"));
}

TEST_F(AssetsManagerTest, PuzzleTemplateAndPreviewMeshByName) {
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  auto tmpl = assets->GetPuzzleFromBundle("fox", "pack_a");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->Root()->Name(), "fox_Obj");
  auto mesh = assets->GetPuzzleMeshFromBundle("fox", "pack_a");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->name, "fox");
  // The lookup returns a shared template that is not in the world itself. Instantiate makes an
  // object from its root, and the copy keeps the root's name.
  engine::GameObject* copy = world.Instantiate(*tmpl->Root());
  EXPECT_EQ(copy->Name(), "fox_Obj");
}

TEST_F(AssetsManagerTest, FirstInterfaceLookupLoadsTheBundleOnce) {
  AssetsManager* assets = StartUp();
  auto panel = assets->GetGeneralUIPrefab("InfoPanel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("general_ui"));
  // The second lookup is served by the registry: the file is not read again.
  std::filesystem::remove(dir.path() / "general_ui");
  // The same pointer as before shows that the asset comes from the registered bundle and was not
  // loaded a second time.
  EXPECT_EQ(assets->GetGeneralUIPrefab("InfoPanel"), panel);
  // The file is gone by now, so the sprite too can only come from the bundle that is already
  // registered.
  auto sprite = assets->GetSpriteByName("bg_sea");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "bg_sea");
}

// The start-up reads the interface bundle alongside the packs; its first lookup registers what was read.
TEST_F(AssetsManagerTest, TheInterfaceBundleIsReadAtStartUpAndRegisteredAtItsFirstLookup) {
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("general_ui"));
  std::filesystem::remove(dir.path() / "general_ui");  // already read: the lookup does not go to the disk
  ASSERT_TRUE(assets->GetGeneralUIPrefab("InfoPanel"));
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("general_ui"));
}

TEST_F(AssetsManagerTest, ABrokenInterfaceBundleReadAtStartUpFailsItsLookupsAndStaysUnregistered) {
  std::string bytes = storage_test::ReadFile(dir.path() / "general_ui");
  bytes[bytes.size() / 2] ^= 0x20;
  storage_test::WriteFile(dir.path() / "general_ui", bytes);
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  // The failed read from the start-up is used up by the first lookup, so the second one tries the
  // file again. It must fail in the same way and not find a broken bundle in the registry.
  for (int lookup = 0; lookup < 2; ++lookup) {
    SCOPED_TRACE(lookup == 0 ? "the read made at start-up" : "a read of its own");
    // A new capture in each round, so the second lookup has to log its own error and cannot pass
    // on the line from the first.
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(assets->GetGeneralUIPrefab("InfoPanel"));
    EXPECT_TRUE(cap->Contains("Unable to load bundle with name: general_ui", engine::LogLevel::Error));
    EXPECT_FALSE(assets->HasAssetBundleDownloaded("general_ui"));
  }
}

TEST_F(AssetsManagerTest, LookupErrors) {
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  // The requested type is a template argument and has to be fixed at compile time, so asMesh picks
  // one of two calls below. Asking for the template fox_Obj as a mesh gives the same message as an
  // asset that does not exist.
  struct Case {
    const char* what;
    std::string bundle;
    std::string asset;
    bool asMesh;
    std::string message;
  };
  const Case cases[] = {
      {"empty bundle name", "", "fox_Obj", false, "bundleName or assetName is null"},
      {"empty asset name", "pack_a", "", false, "bundleName or assetName is null"},
      {"both empty", "", "", false, "bundleName or assetName is null"},
      {"missing asset", "pack_a", "owl_Obj", false, "Asset with name = owl_Obj in bundle = pack_a is NULL!"},
      {"asset of another type", "pack_a", "fox_Obj", true, "Asset with name = fox_Obj in bundle = pack_a is NULL!"},
      {"missing bundle", "pack_z", "fox_Obj", false,
       "Unable to get asset = fox_Obj from bundle = pack_z, because the bundle is NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first three cases expect the same text. A capture for each case keeps the line of one
    // from satisfying the next.
    engine::ScopedLogCapture cap;
    // The size is taken before the lookup and compared after it: a failed lookup must neither add
    // an entry for the missing bundle nor drop the one it searched.
    const size_t registered = assets->StreamingAssetsHandler->LoadedBundles.size();
    const bool found = c.asMesh
                           ? assets->GetPrefabFromAssetBundle<engine::Mesh>(c.bundle, c.asset) != nullptr
                           : assets->GetPrefabFromAssetBundle<engine::ObjectTemplate>(c.bundle, c.asset) != nullptr;
    EXPECT_FALSE(found);
    EXPECT_TRUE(cap->Contains(c.message, engine::LogLevel::Error));
    EXPECT_EQ(assets->StreamingAssetsHandler->LoadedBundles.size(), registered);
  }
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("pack_a"));  // a failed lookup keeps the bundle
}

// A pack that is in neither the catalogue nor the folder gives an empty result and an error line,
// and its name is not entered in the registry.
TEST_F(AssetsManagerTest, MissingBundleSaysItCouldNotLoad) {
  AssetsManager* assets = StartUp();
  engine::ScopedLogCapture cap;
  EXPECT_FALSE(assets->GetPuzzleFromBundle("fox", "pack_z"));
  EXPECT_TRUE(cap->Contains("Unable to load bundle with name: pack_z", engine::LogLevel::Error));
  EXPECT_FALSE(assets->HasAssetBundleDownloaded("pack_z"));
}

TEST_F(AssetsManagerTest, RegisteringANameTwiceKeepsTheFirst) {
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  const auto first = assets->StreamingAssetsHandler->LoadedBundles.at("pack_a");
  // A different bundle is used on purpose. Its pointer differs from the first, so the last check
  // can tell whether the entry was replaced.
  auto second = engine::AssetBundle::LoadFromFile((dir.path() / "general_ui").string());
  engine::ScopedLogCapture cap;
  assets->AddNewBundle("pack_a", second);
  EXPECT_TRUE(cap->Contains("Asset with the name pack_a has already been loaded", engine::LogLevel::Error));
  EXPECT_EQ(assets->StreamingAssetsHandler->LoadedBundles.at("pack_a"), first);
}

TEST_F(AssetsManagerTest, BundlesFromTheCachePassAreServedLikePackagedOnes) {
  AssetsManager* assets = StartUp();
  // The bundle is opened before its file is deleted and then registered under another name. The
  // lookup in pack_c finds the fox of pack_a, so the registry goes by the name given to
  // AddNewBundle and not by the file.
  auto bundle = engine::AssetBundle::LoadFromFile((dir.path() / "pack_a").string());
  std::filesystem::remove(dir.path() / "pack_a");
  assets->AddNewBundle("pack_c", bundle);
  EXPECT_TRUE(assets->HasAssetBundleDownloaded("pack_c"));
  EXPECT_TRUE(assets->GetPuzzleFromBundle("fox", "pack_c"));
}

TEST_F(AssetsManagerTest, StopWithoutDownloadLeavesRoutinesRunning) {
  AssetsManager* assets = StartUp();
  int ticks = 0;
  // The counter is passed as a parameter and not captured, because a coroutine copies its
  // parameters into its frame but not the captures of the lambda.
  auto tick = [](int* t) -> engine::Routine {
    for (;;) {
      ++*t;
      co_await engine::NextFrame{};
    }
  };
  engine::RoutineHandle running = assets->StartRoutine(tick(&ticks));
  assets->StopLoadBundles();
  world.Step(0.016f);
  EXPECT_TRUE(running.IsRunning());
  // The routine counts once when it is started and once more in the step after the stop: 1 plus 1
  // gives the 2 expected here. A stop that ended every routine of the manager would leave it at 1.
  EXPECT_GE(ticks, 2);
}

TEST_F(AssetsManagerTest, DestroyingTheRegistryUnloadsBundlesButKeepsCopies) {
  AddCatalogue({"pack_a"});
  AssetsManager* assets = StartUp();
  // This handle keeps the bundle object alive after the registry is gone, so that it can still be
  // asked whether it was unloaded.
  auto bundle = assets->StreamingAssetsHandler->LoadedBundles.at("pack_a");
  engine::GameObject* copy = world.Instantiate(*assets->GetPuzzleFromBundle("fox", "pack_a")->Root());
  // The reference turns empty when its object is destroyed, whereas the plain pointer could not
  // show that.
  engine::Ref<engine::GameObject> copyRef(copy);
  world.DestroyImmediate(assets->StreamingAssetsHandler.Get());
  EXPECT_TRUE(bundle->IsUnloaded());
  EXPECT_TRUE(copyRef);
}

TEST_F(AssetsManagerTest, PlatformName) {
  struct Case {
    const char* platform;
    const char* expected;
  };
  // Only Android keeps its own name; every other value tried here, even an empty one, gives iOS.
  const Case cases[] = {{"Android", "Android"}, {"Desktop", "iOS"}, {"iOS", "iOS"}, {"", "iOS"}};
  for (const auto& c : cases) {
    // The platform is changed after the context was set up, so GetPlatform must ask the
    // application service on each call and not keep an earlier answer.
    application.platform = c.platform;
    EXPECT_EQ(AssetsManager::GetPlatform(), c.expected) << c.platform;
  }
}

TEST(PackagedAssetsFolderTest, DefaultSitsNextToTheExecutableAndIsConfiguredPerRun) {
  // The default is compared with the place of the engine's packaged resources, as both folders
  // share one parent. That avoids a fixed path, which would differ between machines.
  const auto expectDefault = [] {
    EXPECT_EQ(PackagedAssetsFolder::Get().filename(), "PackagedAssets");
    EXPECT_EQ(PackagedAssetsFolder::Get().parent_path(), engine::PackagedResources::DefaultRoot().parent_path());
  };
  expectDefault();  // no world at all
  {
    engine::World world;
    expectDefault();
    PackagedAssetsFolder::Set(world, "/opt/vantora/assets");
    EXPECT_EQ(PackagedAssetsFolder::PathOf("pack_0"), "/opt/vantora/assets/pack_0");
    // An empty path does not mean an empty folder name: it takes the setting back and the default
    // applies again.
    PackagedAssetsFolder::Set(world, {});
    expectDefault();
    // The folder is set once more just before the world ends. Without this the check after the
    // block would pass even if the setting outlived its world.
    PackagedAssetsFolder::Set(world, "/opt/vantora/assets");
  }
  engine::World next;
  expectDefault();  // the last run's folder went with its world
}

}  // namespace
}  // namespace Vantora
