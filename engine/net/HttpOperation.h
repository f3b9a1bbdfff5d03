#pragma once
// One HTTP request in flight on the client's worker thread. The frame loop polls IsDone(); a routine waits
// with `co_await WaitAsync{op}`. The live counters (DownloadedBytes, ContentLength, Progress) may be read at any
// time; everything else once the operation is done.
//
//   auto op = client.Send(HttpRequest::Get(url));
//   WaitAsync done{op};
//   co_await done;
//   if (op->IsNetworkError() || op->IsHttpError()) Log::Info("failed: " + op->Error());
//   else use(op->Text());
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetOperation.h"

namespace engine {

class HttpOperation final : public NetOperation {
 public:
  // Limits on what a server may send besides the body.
  static constexpr size_t kMaxHeaderBytes = 64 * 1024;
  static constexpr size_t kMaxHeaders = 200;

  explicit HttpOperation(HttpRequest request);

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  // Downloaded bytes over the announced length; 0 while the length is unknown, 1 once done.
  float Progress() const override;
  void Abort() override;
  uint64_t DownloadedBytes() const override { return downloaded_.load(std::memory_order_relaxed); }
  bool IsNetworkError() const override { return IsDone() && networkError_; }
  bool IsHttpError() const override { return IsDone() && !networkError_ && status_ >= 400; }
  std::string Error() const override { return IsDone() ? error_ : std::string(); }

  const HttpRequest& Request() const { return request_; }
  // The final answer's status (after redirects); 0 without an answer.
  long StatusCode() const { return IsDone() ? status_ : 0; }
  bool TimedOut() const { return IsDone() && timedOut_; }
  bool WasAborted() const { return IsDone() && aborted_; }
  // The Content-Length the final answer announced, once its headers arrived; nothing when it gave none.
  std::optional<uint64_t> ContentLength() const;

  // Response headers of the final answer, in order; names as sent. Lookup ignores case; the last of repeated
  // headers wins.
  const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return headers_; }
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  // The body, decoded from any transport compression.
  const std::vector<uint8_t>& Bytes() const { return body_; }
  std::string Text() const { return std::string(body_.begin(), body_.end()); }
  std::vector<uint8_t> TakeBytes() { return std::move(body_); }

 private:
  friend class HttpClient;

  // Worker side.
  bool AbortRequested() const { return abortRequested_.load(std::memory_order_acquire); }
  // False when the line breaks a limit (the transfer is then failed).
  bool OnHeaderLine(std::string_view line);
  bool OnBody(const char* data, size_t size);
  void OnProgress(uint64_t now) { downloaded_.store(now, std::memory_order_relaxed); }
  void Finish(long status, bool networkError, bool timedOut, bool aborted, std::string error);

  HttpRequest request_;
  std::function<void()> wake_;  // set by the client before the worker sees the operation

  std::atomic<bool> done_{false};
  std::atomic<bool> abortRequested_{false};
  std::atomic<uint64_t> downloaded_{0};
  std::atomic<int64_t> contentLength_{-1};

  // Written by the worker before done_; read-only afterwards.
  std::vector<std::pair<std::string, std::string>> headers_;
  size_t headerBytes_ = 0;
  std::vector<uint8_t> body_;
  std::string limitError_;
  long status_ = 0;
  bool networkError_ = false;
  bool timedOut_ = false;
  bool aborted_ = false;
  std::string error_;
  std::string statusLine_;
};

}  // namespace engine
