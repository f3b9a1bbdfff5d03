#pragma once
// A world with the asset manager, a download cache in a temporary data folder, and a content server layout of
// our own making served by tools/contentserver on a loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/BundleManifest.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/PackagedAssetsFolder.h"
#include "game/content/ConfigManager.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/GameContext.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace Vantora::remote_test {

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A pack bundle holding the fox's template and some bulk, so that slow answers take a while. `seed` makes
// versions differ.
inline std::vector<uint8_t> PackBytes(const std::string& seed, size_t bulkLines = 20000) {
  const std::string tmpl = R"({"format":"vantora-template","version":1,"name":"fox_Obj","root":{"name":"fox_Obj"}})";
  std::string bulk;
  for (size_t i = 0; i < bulkLines; ++i) bulk += seed + std::to_string(i * 2654435761u) + "\n";
  return engine::BundleFile::Encode({{"fox_Obj", "ObjectTemplate", Bytes(tmpl)}, {"bulk", "Text", Bytes(bulk)}});
}

// What a pack bundle of one puzzle, "fox", holds: its template and its picture mesh. Either may be garbage whose
// checksums are right, as a faulty bundler would make it.
enum class Broken { Nothing, Template, Mesh };
inline std::vector<uint8_t> PuzzlePackBytes(const std::string& seed, Broken broken = Broken::Nothing) {
  const std::string tmpl = R"({"format":"vantora-template","version":1,"name":"fox_Obj","root":{"name":"fox_Obj"}})";
  engine::MeshData mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.indices = {0, 1, 2};
  const std::vector<uint8_t> garbage = Bytes("\x01garbage " + seed);
  return engine::BundleFile::Encode(
      {{"fox_Obj", "ObjectTemplate", broken == Broken::Template ? garbage : Bytes(tmpl)},
       {"fox", "Mesh", broken == Broken::Mesh ? garbage : engine::AssetCodec::EncodeMesh(mesh)},
       {"note", "Text", Bytes(seed)}});
}

inline engine::Hash128 VersionOf(const std::vector<uint8_t>& bytes) { return *engine::BundleFile::VersionOf(bytes); }

class RemoteContentTest : public ::testing::Test {
 protected:
  static constexpr const char* kPlatform = "Android";  // the fake application's platform

  // The folder and the server's manifest belong to the world's run: each test starts without them.
  void SetUp() override { PackagedAssetsFolder::Set(world, packaged.path()); }

  std::filesystem::path ServerFolder() const { return serverRoot.path() / "AssetBundles" / kPlatform; }

  // Puts a bundle on the server with its text manifest, and rewrites the platform manifest.
  void Publish(const std::string& name, const std::vector<uint8_t>& bytes) {
    storage_test::WriteFile(ServerFolder() / name, std::string(bytes.begin(), bytes.end()));
    std::string text = "ManifestFileVersion: 0\nBundle: " + name +
                       "\nFormat: vantora-bundle 1\nSize: " + std::to_string(bytes.size()) +
                       "\nAssets: 2\nHash: " + VersionOf(bytes).ToHex() + "\n";
    storage_test::WriteFile(ServerFolder() / (name + ".manifest"), text);
    published[name] = VersionOf(bytes);
    engine::BundleManifest manifest;
    for (const auto& [n, v] : published) manifest.SetBundleHash(n, v);
    const auto manifestBytes = engine::BundleFile::Encode(
        {{engine::BundleManifest::kAssetName, "BundleManifest", Bytes(manifest.ToJsonText())}});
    storage_test::WriteFile(ServerFolder() / kPlatform, std::string(manifestBytes.begin(), manifestBytes.end()));
  }
  void Package(const std::string& name, const std::vector<uint8_t>& bytes) {
    storage_test::WriteFile(packaged.path() / name, std::string(bytes.begin(), bytes.end()));
  }
  engine::BundleCache Cache() const { return engine::BundleCache(data.path() / "cache" / "bundles"); }
  void PutInCache(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(Cache().Store(name, VersionOf(bytes), bytes, error)) << error;
  }

  // Starts the server (unless `offline`) and makes the world's services point at it.
  void Begin(std::vector<std::string> faults = {}, bool offline = false, int trickle = 0) {
    std::filesystem::create_directories(ServerFolder());
    if (!offline) {
      server = std::make_unique<net_test::ContentServerProcess>(
          net_test::ContentServerProcess::Options{serverRoot.path(), std::move(faults), trickle, false});
      ASSERT_TRUE(server->Running()) << "the content server did not start";
    }
    BeginAt(offline ? "http://127.0.0.1:1" : server->Url());
  }
  // The world's services, pointed at a server that is already running (or at nothing).
  void BeginAt(const std::string& url) {
    services.prefs = &prefs;
    services.application = &application;
    services.persistentDataPath = data.path();
    services.contentServer = url;
    world.AddSystem<GameContext>(services);
    assets = world.CreateObject("AssetsManager")->AddComponent<AssetsManager>();
    // The manager adopts these, so tests can tune the downloader before start-up.
    assets->GetGameObject().AddComponent<StreamingAssetsHandler>();
    assets->ABDownloadHandler = assets->GetGameObject().AddComponent<AssetBundlesDownloadHandler>();
    assets->StreamingAssetsHandler = assets->GetGameObject().GetComponent<StreamingAssetsHandler>();
  }

  // Packs of the catalogue, each listing `puzzles`.
  void AddCatalogue(const std::vector<std::string>& packUIDs, const std::vector<std::string>& puzzles = {}) {
    ConfigManager* config = ConfigManager::Exist() ? ConfigManager::Instance()
                                                   : world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();
    for (const auto& uid : packUIDs) {
      auto pack = std::make_shared<ShardgramTypeDefs::Puzzles::PackInfo>();
      pack->packUID = uid;
      for (const auto& puzzleUID : puzzles) {
        auto puzzle = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleData>();
        puzzle->puzzleUID = puzzleUID;
        puzzle->packUID = uid;
        pack->puzzles.push_back(puzzle);
      }
      config->PackInfos.Add(uid, pack);
    }
  }

  // Steps the world in real time until `done` or the time limit; false on the limit.
  template <class F>
  bool RunUntil(F done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      world.Step(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void StepFor(std::chrono::milliseconds wall) {
    const auto until = std::chrono::steady_clock::now() + wall;
    while (std::chrono::steady_clock::now() < until) {
      world.Step(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The asset manager's whole start-up: packaged bundles, then the cache pass.
  void StartUp() {
    engine::RoutineHandle init = assets->StartRoutine(assets->InitializeCoroutine());
    EXPECT_TRUE(RunUntil([&] { return !init.IsRunning(); })) << "start-up did not finish";
  }
  AssetBundlesDownloadHandler& Downloader() { return *assets->AssetBundlesDownloadHandler(); }
  // Start-up, then the refresh of the cached packs from the server that it leaves running.
  void StartUpAndRefresh() {
    StartUp();
    EXPECT_TRUE(RunUntil([&] { return !Downloader().IsRefreshing(); })) << "the refresh did not finish";
  }

  std::shared_ptr<engine::AssetBundle> Registered(const std::string& name) const {
    auto& bundles = assets->StreamingAssetsHandler->LoadedBundles;
    auto it = bundles.find(name);
    return it == bundles.end() ? nullptr : it->second;
  }

  size_t FilesInCache() const {
    size_t n = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(data.path() / "cache", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->is_regular_file()) ++n;
    return n;
  }

  storage_test::TempDir packaged;
  storage_test::TempDir serverRoot;
  storage_test::TempDir data;
  std::map<std::string, engine::Hash128> published;
  std::unique_ptr<net_test::ContentServerProcess> server;
  engine::MemoryPrefStore prefs;
  FakeApplicationServices application;
  GameContext::Services services;
  engine::World world;
  AssetsManager* assets = nullptr;
};

}  // namespace Vantora::remote_test
