/*
 * Stores each event as JSON and, where a collector may be used, posts the events in batches from a
 * durable queue. Start opens the stores and decides whether to send; SendEvent calls it if needed
 * and writes to the first store that accepts the event. Pump has to be called again and again: one
 * call posts a batch, and a later one passes the finished answer to OnAnswer. inFlightIds_ ties
 * the one open request to its queue rows until that answer settles them.
 */
#include "game/platform/DesktopAttributionService.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/platform/CurlEventTransport.h"

namespace Vantora {

namespace {

// The inner cast is needed because std::tolower is undefined for negative values other than EOF,
// which non-ASCII bytes give where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string NewInstallId() {
  std::random_device device;
  char buffer[40];
  // The padding keeps leading zeros, so four draws give exactly the 32 hex digits IsInstallId asks
  // for.
  std::snprintf(buffer, sizeof buffer, "%08x%08x%08x%08x", device(), device(), device(), device());
  return buffer;
}

bool IsInstallId(const std::string& id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string UtcStamp(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// The collector's address without anything after the host, for log lines (a query could hold a token).
std::string Origin(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "?";
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end);
}

}  // namespace

bool DesktopAttributionService::IsAllowedCollector(const std::string& url) {
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const std::string lower = Lower(url);
  if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
  if (lower.rfind("http://", 0) != 0) return false;
  // Clear text only to this machine.
  const std::string rest = lower.substr(7);
  for (const char* host : {"127.0.0.1", "localhost", "[::1]"}) {
    const std::string h = host;
    if (rest.rfind(h, 0) == 0 && (rest.size() == h.size() || rest[h.size()] == ':' || rest[h.size()] == '/'))
      return true;
  }
  return false;
}

DesktopAttributionService::DesktopAttributionService(Options options, engine::PrefStore& prefs)
    : options_(std::move(options)), prefs_(prefs) {
  if (!options_.transport) options_.transport = std::make_shared<CurlEventTransport>();
  // Zero is raised to one for the batch and the queue; localLogLimit is taken as given, so zero
  // there leaves memoryLog_ empty after each event.
  options_.batchSize = std::max<size_t>(1, options_.batchSize);
  options_.queueLimit = std::max<size_t>(1, options_.queueLimit);
}

DesktopAttributionService::~DesktopAttributionService() { ReportDropped(); }

void DesktopAttributionService::NoteDropped(size_t n) {
  if (n == 0) return;
  // Only the first loss since the last report is logged here; later ones are just counted, so a
  // full queue does not write a line per event.
  if (dropped_ == 0)
    engine::Log::Warning("Analytics: " + std::to_string(options_.queueLimit) +
                         " events wait for the collector, the most that are kept; dropping the oldest");
  dropped_ += n;
}

void DesktopAttributionService::ReportDropped() {
  if (dropped_ == 0) return;
  engine::Log::Warning("Analytics: dropped the " + std::to_string(dropped_) +
                       " oldest events while the collector was out of reach");
  dropped_ = 0;
}

std::chrono::steady_clock::time_point DesktopAttributionService::SteadyNow() const {
  return options_.steadyNow ? options_.steadyNow() : std::chrono::steady_clock::now();
}

void DesktopAttributionService::Start() {
  if (started_) return;
  started_ = true;
  installId_ = prefs_.GetString(kInstallIdKey);
  // An absent or damaged id is replaced and stored at once, so that later runs find the same one.
  if (!IsInstallId(installId_)) {
    installId_ = NewInstallId();
    prefs_.SetString(kInstallIdKey, installId_);
  }
  if (!options_.databaseFile.empty()) {
    std::string error;
    // Opened even when a collector is set, because SendEvent falls back to it when the queue is
    // missing or does not take an event.
    localLog_ = engine::DurableQueue::Open(options_.databaseFile, kLocalLogTable, error);
    if (!localLog_) engine::Log::Error("Analytics: no local event log (" + error + "); keeping events in memory");
    if (!options_.collectorUrl.empty()) {
      queue_ = engine::DurableQueue::Open(options_.databaseFile, kQueueTable, error);
      if (!queue_) engine::Log::Error("Analytics: no event queue (" + error + "); events stay on this machine");
    }
  }
  if (!options_.collectorUrl.empty() && !IsAllowedCollector(options_.collectorUrl)) {
    engine::Log::Error("Analytics: refused collector address " + Origin(options_.collectorUrl) +
                       " (https only, or http to this machine); events stay on this machine");
  } else if (!options_.collectorUrl.empty() && queue_) {
    // Set only with an allowed address and an open queue, so code that has checked sending_ may
    // use queue_ without a null test.
    sending_ = true;
  }
  if (sending_) {
    engine::Log::Info("Analytics: sending events to " + Origin(options_.collectorUrl) + ", " +
                      std::to_string(queue_->Size()) + " waiting from before");
  } else {
    engine::Log::Info("Analytics: no collector configured, events are kept in the local log only");
  }
}

void DesktopAttributionService::SendEvent(const std::string& name, const EventParameters& parameters) {
  if (!started_) Start();
  nlohmann::ordered_json event;
  event["event"] = name;
  event["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) event["params"][key] = value;
  const auto now = options_.utcNow ? options_.utcNow() : std::chrono::system_clock::now();
  event["time"] = UtcStamp(now);
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default one would throw on such
  // a name or value.
  const std::string payload = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // A negative result from Push counts as failure and lets the event fall through to the local
  // log, then to memory.
  if (sending_ && queue_->Push(payload) >= 0) {
    NoteDropped(queue_->TrimTo(options_.queueLimit));
    return;
  }
  if (localLog_ && localLog_->Push(payload) >= 0) {
    localLog_->TrimTo(options_.localLogLimit);
    return;
  }
  memoryLog_.push_back(payload);
  // With a limit of 1000, the 1001st event pushes out the oldest.
  if (memoryLog_.size() > options_.localLogLimit)
    memoryLog_.erase(memoryLog_.begin(),
                     memoryLog_.begin() + static_cast<std::ptrdiff_t>(memoryLog_.size() - options_.localLogLimit));
}

void DesktopAttributionService::Pump() {
  if (!sending_) return;
  // Handling an answer ends this call, so the next batch goes out on a later Pump at the earliest.
  if (inFlight_) {
    if (inFlight_->IsDone()) OnAnswer();
    return;
  }
  if (SteadyNow() < nextAttempt_) return;
  const std::vector<engine::DurableQueue::Item> batch = queue_->Peek(options_.batchSize, options_.maxBatchBytes);
  if (batch.empty()) return;
  nlohmann::ordered_json body;
  body["installId"] = installId_;
  body["events"] = nlohmann::ordered_json::array();
  inFlightIds_.clear();
  std::vector<int64_t> unreadable;
  for (const auto& item : batch) {
    // Our own rows, but a damaged one must not stop the queue for good.
    nlohmann::ordered_json event = nlohmann::ordered_json::parse(item.payload, nullptr, false);
    // With exceptions off, bad text parses to a discarded value. Other non-objects are sorted out
    // too, since setting "seq" on an array or a number would throw.
    if (event.is_discarded() || !event.is_object()) {
      unreadable.push_back(item.id);
      continue;
    }
    // The row id serves as the sequence number, so an event that is sent again carries the same
    // one.
    event["seq"] = item.id;
    body["events"].push_back(std::move(event));
    inFlightIds_.push_back(item.id);
  }
  if (!unreadable.empty()) {
    engine::Log::Error("Analytics: dropping " + std::to_string(unreadable.size()) + " unreadable queued events");
    queue_->Remove(unreadable);
  }
  // When every row of the batch was unreadable there is nothing to post, and a later Pump reads on
  // behind them.
  if (inFlightIds_.empty()) return;
  EventTransport::Headers headers;
  if (!options_.developerKey.empty()) headers.emplace_back(kKeyHeader, options_.developerKey);
  inFlight_ = options_.transport->Post(options_.collectorUrl, headers,
                                       body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopAttributionService::OnAnswer() {
  // Status and error are copied out first, because the reset may destroy the operation.
  const long status = inFlight_->Status();
  const std::string error = inFlight_->Error();
  inFlight_.reset();
  if (status >= 200 && status < 300) {
    failures_ = 0;
    nextAttempt_ = {};
    queue_->Remove(inFlightIds_);
    inFlightIds_.clear();
    ReportDropped();
    return;
  }
  if (status == 400 || status == 422) {
    // The collector will never take this batch; keeping it would hold back every later event.
    engine::Log::Error("Analytics: the collector refused " + std::to_string(inFlightIds_.size()) + " events (status " +
                       std::to_string(status) + "); they are dropped");
    // Neither failures_ nor nextAttempt_ changes here, so the following batch need not wait out a
    // new delay.
    queue_->Remove(inFlightIds_);
    inFlightIds_.clear();
    return;
  }
  ++failures_;
  auto delay = options_.firstBackoff;
  // With the default options the waits are 1, 2, 4 seconds and so on, 256 after the ninth failure
  // in a row and 300 from the tenth. Stopping at the cap also keeps the doubling from overflowing.
  for (int i = 1; i < failures_ && delay < options_.maxBackoff; ++i) delay *= 2;
  delay = std::min(delay, options_.maxBackoff);
  nextAttempt_ = SteadyNow() + delay;
  engine::Log::Warning("Analytics: sending failed (" + (status ? "status " + std::to_string(status) : error) +
                       "), next try in " + std::to_string(delay.count()) + " ms");
  // Only the ids are forgotten; the rows stay queued, and Pump peeks at the queue afresh after the
  // wait.
  inFlightIds_.clear();
}

size_t DesktopAttributionService::Queued() const { return queue_ ? queue_->Size() : 0; }

size_t DesktopAttributionService::LocalLogSize() const { return localLog_ ? localLog_->Size() : memoryLog_.size(); }

}  // namespace Vantora
