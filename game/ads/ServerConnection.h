#pragma once
// The connectivity check: one HEAD request to the configured address (GameContext::PingAddress) with a
// 3-second time-out. Start it as a routine of the component that waits for the answer:
//
//   StartRoutine(ServerConnection::Ping([this](bool hasInternet) { DownloadAfterPing(hasInternet); }));
#include <functional>

#include "engine/core/Routine.h"

namespace Vantora {

class ServerConnection {
 public:
  static constexpr float PING_TIMEOUT_SEC = 3.f;

  // Calls `callback` with false after a connection error (time-out included) or an HTTP error status, with true
  // otherwise; a null callback ends at once without a request.
  static engine::Routine Ping(std::function<void(bool)> callback);
};

}  // namespace Vantora
