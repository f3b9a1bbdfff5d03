/*
 * Checks that the ping routine tells its callback whether an address answered, with real HTTP
 * requests to a local server process. Each case chooses an address through the GameContext
 * services, starts the routine and steps the world until it ends or ten seconds have passed. A
 * separate test shows that a ping without a callback ends without creating an HTTP client.
 */
#include "game/ads/ServerConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/GameContext.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/ContentServerProcess.h"

namespace Vantora {
namespace {

struct PingCase {
  const char* name;
  std::string path;  // below the server; "" = a closed port
  bool reachable;
};

class PingTest : public ::testing::TestWithParam<PingCase> {};

TEST_P(PingTest, AnswersWhetherTheAddressAnswered) {
  storage_test::TempDir root;
  std::filesystem::create_directories(root.path() / "AssetBundles");
  net_test::ContentServerProcess server({root.path(), {}, 0, false});
  ASSERT_TRUE(server.Running());
  engine::MemoryPrefStore prefs;
  FakeApplicationServices application;
  GameContext::Services services;
  services.prefs = &prefs;
  services.application = &application;
  services.contentServer = server.Url();
  // An empty path points at a port where no server is expected. "/" leaves pingAddress unset, so
  // the ping has to fall back on contentServer. Other paths are appended to the server's URL:
  // "/missing" reaches the server but still counts as unreachable because of its error status.
  if (GetParam().path.empty())
    services.pingAddress = "http://127.0.0.1:1/";
  else if (GetParam().path != "/")
    services.pingAddress = server.Url() + GetParam().path;
  engine::World world;
  world.AddSystem<GameContext>(services);
  engine::ScopedLogCapture log;
  // Empty means that the callback never ran, which a plain bool could not tell from a false
  // answer.
  std::optional<bool> answer;
  engine::RoutineHandle ping = world.Routines().Start(ServerConnection::Ping([&](bool ok) { answer = ok; }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ping.IsRunning() && std::chrono::steady_clock::now() < deadline) {
    world.Step(0.016f);
    // The request takes real time, which stepping frames alone would not give it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, GetParam().reachable);
  EXPECT_EQ(log->Contains("Some problem with connection.", engine::LogLevel::Warning), !GetParam().reachable);
  // The closed-port case has no request to count. The others must show exactly one HEAD, so
  // neither a retry nor a GET stands in for it.
  if (!GetParam().path.empty()) {
    EXPECT_EQ(server.CountRequests("HEAD", GetParam().path), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PingTest,
                         ::testing::Values(PingCase{"ContentServerByDefault", "/", true},
                                           PingCase{"HttpErrorStatus", "/missing", false},
                                           PingCase{"NoServer", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PingWithoutCallback, SendsNothing) {
  engine::World world;
  // No frame is stepped here: the routine has to end within Start itself.
  engine::RoutineHandle ping = world.Routines().Start(ServerConnection::Ping(nullptr));
  EXPECT_FALSE(ping.IsRunning());
  EXPECT_EQ(world.GetSystem<engine::HttpClient>(), nullptr);
}

}  // namespace
}  // namespace Vantora
