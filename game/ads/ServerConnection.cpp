/*
 * Checks connectivity with a single HEAD request and hands the callback one yes or no. Without a
 * current world no request is sent and the answer is false.
 */
#include "game/ads/ServerConnection.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "game/platform/GameContext.h"

namespace Vantora {

engine::Routine ServerConnection::Ping(std::function<void(bool)> callback) {
  if (!callback) co_return;
  engine::World* world = engine::World::Current();
  bool hasInternet = false;
  if (world) {
    engine::HttpRequest head = engine::HttpRequest::Head(GameContext::Of(*world).PingAddress());
    head.connectTimeout = std::chrono::milliseconds(static_cast<int>(PING_TIMEOUT_SEC * 1000));
    // Both limits are 3 * 1000 = 3000 ms, so a server that accepts the connection but answers
    // slowly is cut off too.
    head.totalTimeout = head.connectTimeout;
    std::shared_ptr<engine::HttpOperation> request = engine::HttpClient::Of(*world).Send(std::move(head));
    engine::WaitAsync answered{request};
    co_await answered;
    hasInternet = !request->IsNetworkError() && !request->IsHttpError();
  }
  if (!hasInternet) engine::Log::Warning("Some problem with connection.");
  callback(hasInternet);
}

}  // namespace Vantora
