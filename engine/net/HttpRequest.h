#pragma once
// What to ask of a web server. Only http and https are allowed, redirects included; TLS peers are verified.
// Redirects stay on the request's own host (any port) unless the next host is in `redirectHosts`, and an https
// request is never sent on over http.
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  enum class Method { Get, Head };

  Method method = Method::Get;
  std::string url;
  // Extra request headers, e.g. {"Range", "bytes=0-99"}.
  std::vector<std::pair<std::string, std::string>> headers;

  // Zero means no limit for the total; the connect limit always applies.
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{0};
  // The transfer fails when it moves fewer than lowSpeedBytes per second for lowSpeedTime.
  uint32_t lowSpeedBytes = 1;
  std::chrono::seconds lowSpeedTime{20};

  // Larger bodies (after transport decompression) fail the request.
  uint64_t maxBodyBytes = 512ull << 20;
  // Offers every content coding the client can decode; the body is handed over decoded.
  bool acceptCompressed = true;
  int maxRedirects = 5;
  // Hosts besides the request's own that redirects may lead to (compared without case).
  std::vector<std::string> redirectHosts;

  static HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest Head(std::string url) {
    HttpRequest r;
    r.method = Method::Head;
    r.url = std::move(url);
    return r;
  }
};

}  // namespace engine
