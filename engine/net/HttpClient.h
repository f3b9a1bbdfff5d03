#pragma once
// The HTTP client: one worker thread drives every transfer (libcurl's multi interface), so no frame ever
// waits on the network unless a fixed-step run asks it to (RoutineScheduler::SetBlockOnAsync). One per world
// (`HttpClient::Of(world)`), or stand-alone for tools and benchmarks. The worker starts with the first request;
// destroying the client aborts whatever is still in flight and joins it.
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient final : public WorldSystem {
 public:
  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The client of `world`, added on first use.
  static HttpClient& Of(World& world);

  // Queues the request and returns at once. A URL that is not http:// or https:// gives an operation that is
  // already done, with a network error.
  std::shared_ptr<HttpOperation> Send(HttpRequest request);

  // Operations queued or running.
  size_t InFlight() const;

 private:
  struct Worker;
  friend struct WebFetchEvents;  // the browser build's fetch callbacks

 public:
  // Sends through the client while it lives; afterwards a request ends at once with a network error. For
  // operations that send later and may outlive the world.
  class Sender {
   public:
    std::shared_ptr<HttpOperation> Send(HttpRequest request) const;

   private:
    friend class HttpClient;
    std::weak_ptr<Worker> worker_;
  };
  Sender GetSender() const;

 private:
  static std::shared_ptr<HttpOperation> Send(const std::shared_ptr<Worker>& worker, HttpRequest request);
  std::shared_ptr<Worker> worker_;
};

}  // namespace engine
