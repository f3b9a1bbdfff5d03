// Against the collector of tools/collector on the loopback address.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/storage/SqlitePrefStore.h"
#include "game/platform/CurlEventTransport.h"
#include "game/platform/DesktopAttributionService.h"
#include "tests/game/core/GameTestWorld.h"
#include "tests/support/CollectorProcess.h"

namespace {

using namespace std::chrono;
using Vantora::DesktopAttributionService;

// A transport whose requests never come back: the batch is on its way when the process dies.
class SilentTransport final : public Vantora::EventTransport {
 public:
  // The operation is never finished, so the service goes on waiting for an answer.
  std::shared_ptr<Vantora::PostOperation> Post(const std::string&, const Headers&, std::string) override {
    return std::make_shared<Vantora::PostOperation>();
  }
};

TEST(AnalyticsDelivery, EventsQueuedBeforeAKillAreSentOnceInOrderAfterTheRestart) {
  vantora_test::TempFolder folder;
  const std::filesystem::path file = folder.Path() / engine::SqlitePrefStore::kFileName;

  // The child plays the run that gets killed; the parent plays the restart on the same folder.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The store is opened inside the child, since an SQLite connection must not be carried across
    // a fork.
    auto prefs = engine::SqlitePrefStore::Open(folder.Path());
    DesktopAttributionService::Options o;
    o.databaseFile = file;
    o.collectorUrl = "https://collector.invalid/events";
    o.transport = std::make_shared<SilentTransport>();
    o.batchSize = 5;
    DesktopAttributionService service(std::move(o), *prefs);
    service.Start();
    for (int i = 1; i <= 30; ++i) service.SendEvent("Progress", {{"Level", std::to_string(i)}});
    // Five of the thirty events are now in flight, yet they have to stay in the database until
    // they are acknowledged.
    service.Pump();  // the first batch leaves and is never answered
    // SIGKILL cannot be caught, so no destructor or flush gets a chance to save anything.
    raise(SIGKILL);
    // Reached only if raise fails; the normal exit then fails the WIFSIGNALED check in the parent.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  vantora_test::CollectorProcess collector(folder.Path());
  ASSERT_NE(collector.Port(), 0) << "the collector did not start";
  auto prefs = engine::SqlitePrefStore::Open(folder.Path());
  DesktopAttributionService::Options o;
  o.databaseFile = file;
  o.collectorUrl = collector.Url();
  // Differs from the child's batch size, so batches after the restart need not match the one that
  // was lost. The 33 events take at least five requests.
  o.batchSize = 7;
  DesktopAttributionService service(std::move(o), *prefs);
  service.Start();
  // All thirty are still there, including the five that were sent without an answer.
  EXPECT_EQ(service.Queued(), 30u);
  // New events join behind the old ones, which lets the check below find levels 1 to 33 in order.
  for (int i = 31; i <= 33; ++i) service.SendEvent("Progress", {{"Level", std::to_string(i)}});
  // The time limit turns a delivery that never completes into a failed assertion instead of a
  // hang.
  const auto deadline = steady_clock::now() + seconds(60);
  while ((service.Queued() > 0 || service.InFlight()) && steady_clock::now() < deadline) {
    service.Pump();
    std::this_thread::sleep_for(milliseconds(2));
  }
  ASSERT_EQ(service.Queued(), 0u);

  const std::vector<nlohmann::json> events = collector.Events();
  ASSERT_EQ(events.size(), 33u);
  int64_t lastSeq = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i]["event"], "Progress");
    EXPECT_EQ(events[i]["params"]["Level"], std::to_string(i + 1));
    EXPECT_EQ(events[i]["installId"], service.InstallId());
    // Numbers must rise across the restart, but gaps between them are allowed.
    EXPECT_GT(events[i]["seq"].get<int64_t>(), lastSeq);
    lastSeq = events[i]["seq"].get<int64_t>();
  }

  // A batch resent after a crash between the answer and the removal is kept once.
  Vantora::CurlEventTransport transport;
  // Repeats the last event with the same install id and sequence number, as a service would if it
  // died before removing an acknowledged batch.
  const std::string again =
      nlohmann::json{{"installId", service.InstallId()},
                     {"events", {{{"seq", lastSeq}, {"event", "Progress"}, {"params", {{"Level", "33"}}}}}}}
          .dump();
  auto op = transport.Post(collector.Url(), {}, again);
  while (!op->IsDone()) std::this_thread::sleep_for(milliseconds(2));
  // The repeat is answered as a success, so a sender can drop its batch, while the collector's
  // count stays at 33.
  EXPECT_EQ(op->Status(), 200) << op->Error();
  EXPECT_EQ(collector.Events().size(), 33u);
}

}  // namespace
