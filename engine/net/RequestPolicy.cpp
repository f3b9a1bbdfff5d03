/*
 * Decides whether an address or a redirect may be followed, giving nothing for yes and the
 * sentence to fail with for no; it keeps no state, so it can be called from any thread.
 */
#include "engine/net/RequestPolicy.h"

#include <cctype>

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Comparing lengths first keeps the loop inside both strings.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool RequestPolicy::IsWebUrl(std::string_view url) {
  return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

std::optional<std::string> RequestPolicy::RefuseRequest(const HttpRequest& request) {
  if (IsWebUrl(request.url)) return std::nullopt;
  return "only http:// and https:// addresses are allowed, not \"" + request.url + "\"";
}

std::optional<std::string> RequestPolicy::RefuseRedirect(const HttpRequest& request, std::string_view fromScheme,
                                                         std::string_view fromHost, std::string_view toScheme,
                                                         std::string_view toHost) {
  // The scheme tests come before the host tests, so being the same host or a listed one does not
  // excuse a step down from https to http.
  if (!EqualsNoCase(toScheme, "http") && !EqualsNoCase(toScheme, "https"))
    return "the server redirected to a " + std::string(toScheme) + " address; only http and https are followed";
  if (EqualsNoCase(fromScheme, "https") && !EqualsNoCase(toScheme, "https"))
    return std::string("the server redirected from https to http; not followed");
  // Ports are not passed in, so a change of port on the same host is followed.
  if (EqualsNoCase(toHost, fromHost)) return std::nullopt;
  for (const std::string& host : request.redirectHosts)
    if (EqualsNoCase(toHost, host)) return std::nullopt;
  return "the server redirected to another host (" + std::string(toHost) + "); not followed";
}

}  // namespace engine
