/*
 * Wires an engine world to fakes that live beside it as members, so a test sets inputs and reads
 * back recorded calls through one object. The game context receives addresses of those members,
 * and its clocks read localNow and utcNow when asked, so a change made in mid-test takes effect at
 * once. MakePack and Numbered turn short puzzle lists into catalogue packs that a test hands to
 * the game's configuration.
 */
#pragma once
// A world with in-memory services and a catalogue made in code, for the game's core tests.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PackagedResources.h"
#include "game/content/PuzzlePacksSO.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/FakeNotificationsPlatform.h"
#include "game/platform/FakeReviewService.h"
#include "game/platform/GameContext.h"

namespace vantora_test {

using ShardgramTypeDefs::Puzzles::PackInfo;
using ShardgramTypeDefs::Puzzles::PuzzleData;
using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;
using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;

// A fresh folder for packaged resources and persistent files, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart, so two worlds alive together never share files.
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vantora_core_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports a failed delete through ec rather than by an exception,
    // which would end the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& content) const {
    // Binary mode writes the bytes as given, with no newline translation. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};

struct PuzzleSpec {
  std::string uid;
  // The default lets a list such as {{"apple"}, {"fox"}} name free puzzles by uid alone.
  PuzzlePlayConditions cond = PuzzlePlayConditions::FREE;
};

// needToUnlock is compared with the number of solved puzzles for an ordinary pack, and with the
// ads watched for a nested one. A parent names its nested pack in nestedPack, and that pack is
// listed separately with isNested set.
inline std::shared_ptr<PackInfo> MakePack(const std::string& uid, std::vector<PuzzleSpec> puzzles,
                                          uint32_t needToUnlock = 0, const std::string& nestedPack = "",
                                          bool isNested = false,
                                          PuzzlePlayConditions cond = PuzzlePlayConditions::FREE) {
  auto pack = std::make_shared<PackInfo>();
  pack->packUID = uid;
  pack->needToUnlock = needToUnlock;
  pack->nestedPack = nestedPack;
  pack->isNested = isNested;
  pack->playCond = cond;
  for (const auto& entry : puzzles) {
    auto p = std::make_shared<PuzzleData>();
    p->puzzleUID = entry.uid;
    p->packUID = uid;
    p->playCond = entry.cond;
    pack->puzzles.push_back(p);
  }
  return pack;
}

// `count` free puzzles named prefix0, prefix1, ...
inline std::vector<PuzzleSpec> Numbered(const std::string& prefix, int count) {
  std::vector<PuzzleSpec> out;
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i)});
  return out;
}

class GameTestWorld {
 public:
  explicit GameTestWorld(engine::PrefStore* prefs = nullptr) : resources_(folder_.Path()) {
    Vantora::GameContext::Services services;
    services.prefs = prefs ? prefs : &ownPrefs_;
    services.resources = &resources_;
    services.application = &application;
    services.review = &review;
    services.notifications = &notifications;
    std::filesystem::create_directories(folder_.Path() / "data");
    services.persistentDataPath = folder_.Path() / "data";
    services.publisherSite = "https://publisher.example/";
    // Captures this, so the object must stay where it was built for as long as the context lives.
    services.localNow = [this] { return localNow; };
    services.utcNow = [this] { return utcNow; };
    context = &world.AddSystem<Vantora::GameContext>(services);
  }

  engine::PrefStore& Prefs() { return context->Prefs(); }
  const TempFolder& Folder() const { return folder_; }
  void Steps(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  // Before the world: its components may still call the adapter while the world is torn down.
  Vantora::FakeNotificationsPlatform notifications;
  engine::World world;
  Vantora::FakeApplicationServices application;
  Vantora::FakeReviewService review;
  Vantora::GameContext* context = nullptr;
  Vantora::LocalTime localNow = std::chrono::local_days{std::chrono::year{2024} / 6 / 1} + std::chrono::hours{9};
  std::chrono::system_clock::time_point utcNow = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1};

 private:
  // Must be declared before resources_, because members are built in declaration order and
  // resources_ is constructed from this folder's path.
  TempFolder folder_;
  engine::MemoryPrefStore ownPrefs_;
  engine::PackagedResources resources_;
};

}  // namespace vantora_test
