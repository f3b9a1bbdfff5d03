/*
 * Drives the attribution service through its whole event path without a network or real time.
 * SendEvent puts events in a queue inside a SQLite file, Pump posts a batch through the fake
 * transport, the test finishes that post with a status, and a later Pump acts on the result. The
 * fixture owns what the services share: the temporary folder, the database file, the transport
 * that keeps the requests, and a clock that moves only when a test adds to it. Separate handles on
 * the same file let tests look at or damage the stored rows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/DurableQueue.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/SqlitePrefStore.h"
#include "game/platform/DesktopAttributionService.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace std::chrono;
using Vantora::DesktopAttributionService;
using Vantora::EventTransport;
using Vantora::PostOperation;

// Keeps each post and hands back an operation that is still open, so a batch stays in flight until
// the test calls Finish. Parsing the body here makes a post that is not JSON throw at once.
class FakeTransport final : public EventTransport {
 public:
  struct Request {
    std::string url;
    Headers headers;
    nlohmann::json body;
    // The same object the service waits on; finishing it here is how the answer gets there.
    std::shared_ptr<PostOperation> op;
  };
  std::shared_ptr<PostOperation> Post(const std::string& url, const Headers& headers, std::string body) override {
    auto op = std::make_shared<PostOperation>();
    requests.push_back({url, headers, nlohmann::json::parse(body), op});
    return op;
  }
  std::vector<Request> requests;
};

class AttributionServiceTest : public ::testing::Test {
 protected:
  AttributionServiceTest() {
    prefsStore = engine::SqlitePrefStore::Open(folder.Path());
    // The service's queue lives in the same database file as the preferences, so the store is
    // opened first.
    file = folder.Path() / engine::SqlitePrefStore::kFileName;
  }
  // Returns a started service. Calling it again in one test gives a second service on the same
  // file, preferences and transport, which acts like a later run of the install.
  std::unique_ptr<DesktopAttributionService> Make(std::string url = "https://collector.example/events",
                                                  size_t queueLimit = 10000) {
    DesktopAttributionService::Options o;
    o.queueLimit = queueLimit;
    o.databaseFile = file;
    o.collectorUrl = std::move(url);
    o.developerKey = "k3yK3yk3yK3yk3yK3yk3yK";
    o.batchSize = 3;
    o.localLogLimit = 5;
    o.transport = transport;
    // Reads the fixture's clock at the time of the call, so adding to now moves time for services
    // already built.
    o.steadyNow = [this] { return now; };
    o.utcNow = [] { return sys_days{year{2024} / 6 / 1} + hours{12}; };
    auto s = std::make_unique<DesktopAttributionService>(std::move(o), *prefsStore);
    s->Start();
    return s;
  }
  std::vector<std::string> SentNames(size_t request) const {
    std::vector<std::string> out;
    // Uses at(), so asking for a request that was not made throws instead of reading past the end.
    for (const auto& e : transport->requests.at(request).body["events"]) out.push_back(e["params"]["Level"]);
    return out;
  }
  void Send(DesktopAttributionService& s, int from, int to) {
    for (int i = from; i <= to; ++i) s.SendEvent("Progress", {{"Level", std::to_string(i)}});
  }

  vantora_test::TempFolder folder;
  std::unique_ptr<engine::PrefStore> prefsStore;
  std::filesystem::path file;
  std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
  steady_clock::time_point now{};
};

TEST_F(AttributionServiceTest, BatchesGoInOrderOneAtATimeAndLeaveOnlyWhenAcknowledged) {
  auto s = Make();
  Send(*s, 1, 7);
  s->Pump();
  s->Pump();  // one batch in flight at a time
  ASSERT_EQ(transport->requests.size(), 1u);
  EXPECT_EQ(SentNames(0), (std::vector<std::string>{"1", "2", "3"}));
  // Events in flight still count as queued: all 7 stay until the answer comes, then the Pump after
  // Finish removes 3 and leaves 4. The next batch is checked after one more Pump.
  EXPECT_EQ(s->Queued(), 7u);
  transport->requests[0].op->Finish(200, "");
  s->Pump();
  EXPECT_EQ(s->Queued(), 4u);
  s->Pump();
  ASSERT_EQ(transport->requests.size(), 2u);
  EXPECT_EQ(SentNames(1), (std::vector<std::string>{"4", "5", "6"}));
  // 204 acknowledges a batch just as 200 does.
  transport->requests[1].op->Finish(204, "");
  s->Pump();
  s->Pump();
  transport->requests[2].op->Finish(200, "");
  s->Pump();
  s->Pump();
  EXPECT_EQ(SentNames(2), (std::vector<std::string>{"7"}));
  EXPECT_EQ(s->Queued(), 0u);
  EXPECT_EQ(transport->requests.size(), 3u);
  EXPECT_EQ(s->LocalLogSize(), 0u);
}

TEST_F(AttributionServiceTest, TheBodyCarriesTheEventsAndTheInstallIdAndNothingElse) {
  auto s = Make();
  s->SendEvent("StartLevel", {{"Level", "12"}, {"PuzzleUID", "fox"}});
  s->Pump();
  ASSERT_EQ(transport->requests.size(), 1u);
  const auto& r = transport->requests[0];
  EXPECT_EQ(r.url, "https://collector.example/events");
  EXPECT_EQ(r.headers, (EventTransport::Headers{{"X-Developer-Key", "k3yK3yk3yK3yk3yK3yk3yK"}}));
  const std::string id = s->InstallId();
  ASSERT_EQ(id.size(), 32u);
  // The sequence number is copied from the body because the test does not fix its value. All else
  // is compared as a whole, so an added field fails the test. In the expected value, a brace list
  // of pairs that start with a string becomes an object, and the extra braces around it make an
  // array of one event.
  const nlohmann::json& event = r.body["events"][0];
  EXPECT_EQ(r.body, (nlohmann::json{{"installId", id},
                                    {"events",
                                     {{{"event", "StartLevel"},
                                       {"params", {{"Level", "12"}, {"PuzzleUID", "fox"}}},
                                       {"time", "2024-06-01T12:00:00Z"},
                                       {"seq", event["seq"]}}}}}));
  // The id stays the same for the install, and the key appears in no log line.
  engine::ScopedLogCapture cap;
  auto again = Make();
  EXPECT_EQ(again->InstallId(), id);
  // Looking for just the first characters of the key also catches a log line that shortens it.
  for (const auto& record : cap->Records()) EXPECT_EQ(record.message.find("k3yK3y"), std::string::npos);
}

TEST_F(AttributionServiceTest, FailuresBackOffExponentiallyAndAClientErrorDropsTheBatch) {
  auto s = Make();
  Send(*s, 1, 2);
  std::vector<milliseconds> waits;
  s->Pump();
  ASSERT_EQ(transport->requests.size(), 1u);
  // Each round starts with exactly `attempt` requests made, fails the latest one, then steps the
  // clock by 250 ms until a new request appears. Odd attempts answer 503 and even ones 0, a post
  // without an HTTP status; both are retried with the same growing delay, 1 s doubling to 16 s.
  // The ten-minute cap ends the loop if no retry comes.
  for (size_t attempt = 1; attempt <= 5; ++attempt) {
    transport->requests.back().op->Finish(attempt % 2 ? 503 : 0, "could not connect");
    s->Pump();
    milliseconds waited{0};
    while (transport->requests.size() == attempt && waited < minutes(10)) {
      now += milliseconds(250);
      waited += milliseconds(250);
      s->Pump();
    }
    waits.push_back(waited);
  }
  EXPECT_EQ(waits, (std::vector<milliseconds>{milliseconds(1000), milliseconds(2000), milliseconds(4000),
                                              milliseconds(8000), milliseconds(16000)}));
  EXPECT_EQ(s->Queued(), 2u);
  ASSERT_EQ(transport->requests.size(), 6u);
  engine::ScopedLogCapture cap;
  // Unlike the five failures before it, a 400 is not retried: both events leave the queue.
  transport->requests.back().op->Finish(400, "");
  s->Pump();
  EXPECT_EQ(s->Queued(), 0u);
  EXPECT_TRUE(cap->Contains("the collector refused 2 events (status 400)", engine::LogLevel::Error));
}

// The collector out of reach for long: the queue keeps the newest `queueLimit` events, says once that it drops
// the oldest, and counts them in one line when the collector takes a batch again.
TEST_F(AttributionServiceTest, AnUnreachableCollectorLeavesABoundedQueue) {
  engine::ScopedLogCapture cap;
  auto s = Make("https://collector.example/events", 4);
  // Ten events against a limit of 4 keep 7 to 10 and drop 6, with one log line for all six. The
  // batch size of 3 then sends 7, 8 and 9 and leaves one event queued.
  Send(*s, 1, 10);
  EXPECT_EQ(s->Queued(), 4u);
  EXPECT_EQ(cap->Count("the most that are kept; dropping the oldest"), 1u);
  s->Pump();
  ASSERT_EQ(transport->requests.size(), 1u);
  EXPECT_EQ(SentNames(0), (std::vector<std::string>{"7", "8", "9"})) << "the newest are kept, in order";
  transport->requests.back().op->Finish(200, "");
  s->Pump();
  EXPECT_TRUE(
      cap->Contains("dropped the 6 oldest events while the collector was out of reach", engine::LogLevel::Warning));
  EXPECT_EQ(s->Queued(), 1u);
}

TEST_F(AttributionServiceTest, WithoutACollectorEventsStayInABoundedLocalLog) {
  struct Case {
    const char* url;
    bool sends;
  };
  // Plain http is accepted just for this machine, and the host must match as a whole:
  // localhost.example.com is refused although it begins with localhost. The scheme is compared
  // without regard to case.
  const Case cases[] = {
      {"", false},
      {"http://collector.example/events", false},  // clear text off this machine
      {"ftp://127.0.0.1/events", false},
      {"https://collector.example/ev ents", false},
      {"http://localhost.example.com/events", false},
      {"http://127.0.0.1:9000/events", true},
      {"http://localhost/events", true},
      {"HTTPS://collector.example/events", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    if (*c.url) {
      EXPECT_EQ(DesktopAttributionService::IsAllowedCollector(c.url), c.sends);
    }
    transport->requests.clear();
    auto s = Make(c.url);
    EXPECT_EQ(s->SendsToCollector(), c.sends);
  }
  // The store is opened again after the file is removed, so preferences and local log both start
  // in a new database.
  std::filesystem::remove(file);
  prefsStore = engine::SqlitePrefStore::Open(folder.Path());
  auto s = Make("");
  Send(*s, 1, 8);
  s->Pump();
  EXPECT_TRUE(transport->requests.empty());
  EXPECT_EQ(s->LocalLogSize(), 5u);
  EXPECT_EQ(s->Queued(), 0u);
  std::string error;
  auto log = engine::DurableQueue::Open(file, DesktopAttributionService::kLocalLogTable, error);
  ASSERT_TRUE(log) << error;
  // With room for 5 of the 8 events, levels 4 to 8 remain, so the first row holds level 4.
  EXPECT_NE(log->Peek(1)[0].payload.find("\"Level\":\"4\""), std::string::npos);  // the oldest went
}

TEST_F(AttributionServiceTest, ADamagedRowIsDroppedWithoutStoppingTheQueue) {
  auto s = Make();
  std::string error;
  auto raw = engine::DurableQueue::Open(file, DesktopAttributionService::kQueueTable, error);
  ASSERT_TRUE(raw) << error;
  // Written straight into the service's table and ahead of the good event, so the bad row is at
  // the head of the queue. One Pump has to drop it and still send the event behind it.
  raw->Push("{not json");
  Send(*s, 1, 1);
  engine::ScopedLogCapture cap;
  s->Pump();
  EXPECT_TRUE(cap->Contains("dropping 1 unreadable queued events", engine::LogLevel::Error));
  ASSERT_EQ(transport->requests.size(), 1u);
  EXPECT_EQ(SentNames(0), (std::vector<std::string>{"1"}));
}

}  // namespace
