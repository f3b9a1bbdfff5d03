/*
 * Runs each POST as one blocking libcurl call on a worker thread and reports through the shared
 * PostOperation, which the caller keeps to learn the result. Post joins the previous thread before
 * it starts the next, so at most one transfer is alive. Each path through the transfer ends in
 * Finish, with status 0 when no HTTP answer came.
 */
#include "game/platform/CurlEventTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace Vantora {

namespace {

// Without a write callback libcurl prints the answer's body to stdout; returning fewer bytes than
// were offered would abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void Perform(const std::shared_ptr<PostOperation>& op, const std::string& url, const EventTransport::Headers& headers,
             const std::string& body) {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) {
    op->Finish(0, "cannot start a transfer");
    return;
  }
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
  for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CurlEventTransport::kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, CurlEventTransport::kTotalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  // libcurl keeps this pointer without copying, so `body` must outlive the transfer; the thread's
  // closure owns it until then.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  // An HTTP error such as 500 still counts as CURLE_OK here, so it reaches the caller as a status
  // with an empty error text.
  if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  op->Finish(status, rc == CURLE_OK ? std::string() : curl_easy_strerror(rc));
}

}  // namespace

CurlEventTransport::~CurlEventTransport() {
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PostOperation> CurlEventTransport::Post(const std::string& url, const Headers& headers,
                                                        std::string body) {
  // The caller waits for one answer before the next request, so this join returns at once.
  if (worker_.joinable()) worker_.join();
  auto op = std::make_shared<PostOperation>();
  worker_ = std::thread([op, url, headers, body = std::move(body)] { Perform(op, url, headers, body); });
  return op;
}

}  // namespace Vantora
