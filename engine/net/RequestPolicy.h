#pragma once
// The rules every HTTP request keeps, the same in the desktop's client and the browser's: only http and https
// addresses; a redirect only to http or https, never from https on to http, and only to the request's own host
// (any port) or one of its `redirectHosts`. Each refusal is the sentence the operation fails with.
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine {

struct RequestPolicy {
  // Whether `url` starts with http:// or https:// (any case) and has something after it.
  static bool IsWebUrl(std::string_view url);
  // Nothing when the request may be sent.
  static std::optional<std::string> RefuseRequest(const HttpRequest& request);
  // Nothing when a redirect from the request's address (its scheme and host) to the next one is followed.
  static std::optional<std::string> RefuseRedirect(const HttpRequest& request, std::string_view fromScheme,
                                                   std::string_view fromHost, std::string_view toScheme,
                                                   std::string_view toHost);
};

}  // namespace engine
