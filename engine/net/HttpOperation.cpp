/*
 * Collects one HTTP answer piece by piece and publishes it to the reading thread. OnHeaderLine and
 * OnBody append what arrives and return false once a limit is passed, leaving the reason in
 * limitError_. Finish stores the outcome and sets done_ last, with release order, so a reader that
 * sees IsDone() return true also sees the plain fields written before it. The length and byte
 * counters are atomics because Progress reads them mid-transfer.
 */
#include "engine/net/HttpOperation.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

HttpOperation::HttpOperation(HttpRequest request) : request_(std::move(request)) {}

float HttpOperation::Progress() const {
  if (IsDone()) return 1.f;
  const int64_t length = contentLength_.load(std::memory_order_relaxed);
  // Both an unknown length (-1) and an announced length of 0 end here, so the division below is
  // never by zero.
  if (length <= 0) return 0.f;
  return std::min(1.f, static_cast<float>(DownloadedBytes()) / static_cast<float>(length));
}

void HttpOperation::Abort() {
  if (IsDone()) return;
  abortRequested_.store(true, std::memory_order_release);
  // An empty std::function throws when called, so an operation without a wake_ only gets its flag
  // set.
  if (wake_) wake_();
}

std::optional<uint64_t> HttpOperation::ContentLength() const {
  const int64_t length = contentLength_.load(std::memory_order_relaxed);
  if (length < 0) return std::nullopt;
  return static_cast<uint64_t>(length);
}

std::optional<std::string> HttpOperation::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [key, value] : headers_) {
    if (EqualsIgnoreCase(key, name)) found = value;
  }
  return found;
}

bool HttpOperation::OnHeaderLine(std::string_view line) {
  // Not reset by a new status line, so the byte limit covers the headers of all hops together.
  headerBytes_ += line.size();
  const std::string_view text = Trim(line);
  if (text.rfind("HTTP/", 0) == 0) {
    // A new answer (the next hop of a redirect, or the answer after "100 Continue"): only the last one counts.
    headers_.clear();
    statusLine_ = std::string(text);
    // Back to unknown, or the length of a redirect's own body would be taken for the final one.
    contentLength_.store(-1, std::memory_order_relaxed);
    return true;
  }
  if (headerBytes_ > kMaxHeaderBytes || headers_.size() >= kMaxHeaders) {
    limitError_ = "the server sent more than " + std::to_string(kMaxHeaderBytes) + " bytes or " +
                  std::to_string(kMaxHeaders) + " lines of headers";
    return false;
  }
  const size_t colon = text.find(':');
  if (text.empty() || colon == std::string_view::npos) return true;
  std::string key(Trim(text.substr(0, colon)));
  std::string value(Trim(text.substr(colon + 1)));
  if (EqualsIgnoreCase(key, "Content-Length")) {
    uint64_t n = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a number that fits int64_t; "12a" or an empty value leaves the
    // length as it was.
    if (r.ec == std::errc() && r.ptr == value.data() + value.size() && n <= static_cast<uint64_t>(INT64_MAX))
      contentLength_.store(static_cast<int64_t>(n), std::memory_order_relaxed);
  }
  headers_.emplace_back(std::move(key), std::move(value));
  return true;
}

bool HttpOperation::OnBody(const char* data, size_t size) {
  // Checked before the insert, so the body never exceeds the limit. With a limit of 10 and 8 bytes
  // held, 2 more pass and 3 fail.
  if (body_.size() + size > request_.maxBodyBytes) {
    limitError_ = "the answer is larger than the limit of " + std::to_string(request_.maxBodyBytes) + " bytes";
    return false;
  }
  body_.insert(body_.end(), data, data + size);
  return true;
}

void HttpOperation::Finish(long status, bool networkError, bool timedOut, bool aborted, std::string error) {
  status_ = status;
  networkError_ = networkError;
  timedOut_ = timedOut;
  aborted_ = aborted;
  if (error.empty() && !networkError && status >= 400)
    error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
  error_ = std::move(error);
  // A transfer that broke off may have left part of a body, which must not pass for a whole one.
  if (networkError) body_.clear();
  done_.store(true, std::memory_order_release);
}

}  // namespace engine
