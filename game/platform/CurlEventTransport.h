#pragma once
// POSTs through libcurl on a thread of its own, one request at a time, with TLS peers verified and redirects
// refused (a collector that moves is misconfigured, and a redirect would resend the body elsewhere).
#include <memory>
#include <thread>
#include <vector>

#include "game/platform/EventTransport.h"

namespace Vantora {

class CurlEventTransport final : public EventTransport {
 public:
  static constexpr long kConnectTimeoutMs = 5000;
  static constexpr long kTotalTimeoutMs = 15000;

  CurlEventTransport() = default;
  // Waits for the request in flight (bounded by the time-out).
  ~CurlEventTransport() override;
  CurlEventTransport(const CurlEventTransport&) = delete;
  CurlEventTransport& operator=(const CurlEventTransport&) = delete;

  std::shared_ptr<PostOperation> Post(const std::string& url, const Headers& headers, std::string body) override;

 private:
  std::thread worker_;
};

}  // namespace Vantora
