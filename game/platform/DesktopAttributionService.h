#pragma once
// Analytics on the desktop: each event goes into a durable queue in the preference store's database file and
// is sent from there as JSON to the configured collector, oldest first, in batches; a batch leaves the queue
// only once the collector acknowledged it (a 2xx answer), so events survive a crash or an offline run, and
// the collector can drop a resend after a crash by its (install id, sequence) pair. Failures back off
// exponentially. Without a collector address events are kept in a bounded local log only.
//
// An event carries its name, its parameters, the time and an anonymous install id (random, made once and
// kept in the preference store); nothing else about the player or the machine. The developer key travels only
// in a request header and is never logged.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/DurableQueue.h"
#include "engine/storage/PrefStore.h"
#include "game/platform/AttributionService.h"
#include "game/platform/EventTransport.h"

namespace Vantora {

class DesktopAttributionService final : public AttributionService {
 public:
  static constexpr const char* kQueueTable = "analytics_queue";
  static constexpr const char* kLocalLogTable = "analytics_local_log";
  static constexpr const char* kInstallIdKey = "AnalyticsInstallId";
  static constexpr const char* kKeyHeader = "X-Developer-Key";

  struct Options {
    // The preference store's database file (it must exist); empty: an in-memory log only.
    std::filesystem::path databaseFile;
    // https://, or http:// to this machine (loopback) for local use; empty: local log only.
    std::string collectorUrl;
    std::string developerKey;
    size_t batchSize = 50;
    size_t maxBatchBytes = 256 * 1024;
    size_t localLogLimit = 1000;
    // Events kept for an unreachable collector; beyond it the oldest are dropped.
    size_t queueLimit = 10000;
    std::chrono::milliseconds firstBackoff{1000};
    std::chrono::milliseconds maxBackoff{5 * 60 * 1000};
    // Null: libcurl.
    std::shared_ptr<EventTransport> transport;
    // Null: the steady and system clocks.
    std::function<std::chrono::steady_clock::time_point()> steadyNow;
    std::function<std::chrono::system_clock::time_point()> utcNow;
  };

  DesktopAttributionService(Options options, engine::PrefStore& prefs);
  ~DesktopAttributionService() override;

  // Whether `url` may receive events: https, or http to a loopback address.
  static bool IsAllowedCollector(const std::string& url);

  void Start() override;
  void SendEvent(const std::string& name, const EventParameters& parameters) override;
  void Pump() override;

  bool SendsToCollector() const { return sending_; }
  const std::string& InstallId() const { return installId_; }
  size_t Queued() const;
  size_t LocalLogSize() const;
  // Whether a batch is on its way.
  bool InFlight() const { return inFlight_ != nullptr; }

 private:
  std::chrono::steady_clock::time_point SteadyNow() const;
  void OnAnswer();

  Options options_;
  engine::PrefStore& prefs_;
  std::string installId_;
  bool started_ = false;
  bool sending_ = false;
  std::unique_ptr<engine::DurableQueue> queue_;
  std::unique_ptr<engine::DurableQueue> localLog_;
  std::vector<std::string> memoryLog_;  // when there is no database file
  std::shared_ptr<PostOperation> inFlight_;
  std::vector<int64_t> inFlightIds_;
  int failures_ = 0;
  std::chrono::steady_clock::time_point nextAttempt_{};
  // Oldest events dropped for the queue's limit since the collector last took a batch.
  size_t dropped_ = 0;
  void NoteDropped(size_t n);
  void ReportDropped();
};

}  // namespace Vantora
