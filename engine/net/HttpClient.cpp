/*
 * Carries HTTP requests on one background thread per client and hands each caller a shared
 * operation to poll. Send checks a request against RequestPolicy, queues it under the mutex and
 * starts the thread if there is none. Run takes the queue, Begin turns an entry into a libcurl
 * easy handle, the callbacks feed headers, bytes and progress to the operation, and End finishes
 * it. The queue, the count and the stop flag are shared under the mutex, while the easy handles
 * stay on the worker thread. The destructor sets stop, wakes the thread and joins it before giving
 * up the Worker.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/RequestPolicy.h"

namespace engine {
namespace {

// Shared by all clients in the process, since libcurl's global set-up must run once however many
// Workers are made.
std::once_flag gCurlInit;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The status of an answer's first line ("HTTP/1.1 302 Found"), or 0.
int StatusOf(std::string_view statusLine) {
  // In "HTTP/1.1 302 Found" the space is at 8, so at least 12 characters are needed; the digits at
  // 9 to 11 build 3, 30, 302. Anything but three digits there gives 0.
  const size_t space = statusLine.find(' ');
  if (space == std::string_view::npos || statusLine.size() < space + 4) return 0;
  int code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(statusLine[i]))) return 0;
    code = code * 10 + (statusLine[i] - '0');
  }
  return code;
}

struct UrlParts {
  std::string scheme, host, url;
};

// `location` resolved against `base` (relative locations included); false when it does not parse.
bool Resolve(const std::string& base, const std::string& location, UrlParts& out) {
  CURLU* u = curl_url();
  if (!u) return false;
  // Setting a second URL on the same handle resolves it against the first: a base path of /a/b
  // with the location "c" becomes /a/c.
  bool ok = curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart which, std::string& into) {
    char* text = nullptr;
    // libcurl allocates the text, so it is copied and then released with curl_free. A part that is
    // absent fails the whole resolve.
    if (curl_url_get(u, which, &text, 0) != CURLUE_OK) return false;
    into = text;
    curl_free(text);
    return true;
  };
  // Stops at the first part that fails, so `out` may be half filled when the answer is false.
  ok = ok && part(CURLUPART_SCHEME, out.scheme) && part(CURLUPART_HOST, out.host) && part(CURLUPART_URL, out.url);
  curl_url_cleanup(u);
  return ok;
}

}  // namespace

// Everything the worker thread touches. Operations keep a weak pointer to it, to wake it on Abort.
struct HttpClient::Worker {
  // Driven by the worker thread; other threads reach it through Wake, as curl_multi_wakeup may be
  // called from any thread.
  CURLM* multi = nullptr;
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<HttpOperation>> pending;  // guarded by mutex
  size_t running = 0;                                   // guarded by mutex
  bool stop = false;                                    // guarded by mutex
  std::thread thread;

  struct Transfer {
    std::shared_ptr<HttpOperation> op;
    curl_slist* headers = nullptr;
    // libcurl writes here during the transfer, so the buffer must live as long as the easy handle.
    char error[CURL_ERROR_SIZE] = {};
    std::string url;  // of the answer being read: the request's, then each redirect's
  };

  // A redirect is judged when its Location arrives, before libcurl follows it: the same host as the request's
  // (any port) or one the request lists, and never from https down to http.
  static bool RedirectAllowed(Transfer& t, std::string_view location) {
    const HttpRequest& r = t.op->Request();
    UrlParts first, next;
    // The value arrives with the space after the colon and the line's CR LF, which would spoil the
    // parse.
    std::string value(location);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
    // The request's URL is resolved against itself just to split it. The new location is resolved
    // against the last hop, so a relative redirect after another redirect lands on the right host.
    if (!Resolve(r.url, r.url, first) || !Resolve(t.url, value, next)) {
      t.op->limitError_ = "the server redirected to an address that does not read";
      return false;
    }
    // Compared with the original request, not the previous hop, so a chain cannot drift from host
    // to host.
    if (auto refusal = RequestPolicy::RefuseRedirect(r, first.scheme, first.host, next.scheme, next.host)) {
      t.op->limitError_ = std::move(*refusal);
      return false;
    }
    t.url = next.url;
    return true;
  }
  // The Transfers are held by pointer because their addresses are given to libcurl as callback
  // data and must not move.
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker thread only

  Worker() {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
  }
  ~Worker() {
    if (multi) curl_multi_cleanup(multi);
  }

  void Wake() {
    if (multi) curl_multi_wakeup(multi);
  }

  // Returning anything other than the full size makes libcurl fail the transfer; End then prefers
  // limitError_ to libcurl's own text.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (!t->op->OnHeaderLine(line)) return 0;
    const int status = StatusOf(t->op->statusLine_);
    // "location:" is 9 characters, so the line must be longer before its value is cut out. The
    // header counts just on a 3xx answer; elsewhere it leads nowhere.
    if (status >= 300 && status < 400 && line.size() > 9 && EqualsNoCase(line.substr(0, 9), "location:") &&
        !RedirectAllowed(*t, line.substr(9)))
      return 0;
    return n;
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    return t->op->OnBody(data, n) ? n : 0;
  }
  // A non-zero return makes libcurl end the transfer as aborted by callback. A negative count is
  // raised to 0 before it becomes unsigned.
  static int OnProgress(void* user, curl_off_t /*dltotal*/, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->op->OnProgress(static_cast<uint64_t>(dlnow < 0 ? 0 : dlnow));
    return t->op->AbortRequested() ? 1 : 0;
  }

  void Begin(std::shared_ptr<HttpOperation> op) {
    // Stays valid after `op` is moved below, because the Transfer then keeps the same operation
    // alive.
    const HttpRequest& r = op->Request();
    CURL* easy = curl_easy_init();
    if (!easy) {
      op->Finish(0, true, false, false, "the HTTP client could not make a transfer");
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->op = std::move(op);
    t->url = r.url;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure = r.url.size() > 5 && EqualsNoCase(std::string_view(r.url).substr(0, 6), "https:");
    // A second guard beside RedirectAllowed: libcurl itself will not take an https request on to
    // http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which would be unsound off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "vantora/1");
    if (r.acceptCompressed) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every coding libcurl decodes
    if (r.method == HttpRequest::Method::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    if (r.totalTimeout.count() > 0)
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    if (r.lowSpeedTime.count() > 0 && r.lowSpeedBytes > 0) {
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r.lowSpeedBytes));
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.lowSpeedTime.count()));
    }
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    // libcurl copies each string, so the temporary may go, but it does not copy the list: that
    // must last until End frees it.
    for (const auto& [key, value] : r.headers) t->headers = curl_slist_append(t->headers, (key + ": " + value).c_str());
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    // Progress reports are off by default; without this OnProgress, and the abort check in it,
    // would not run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_multi_add_handle(multi, easy);
    transfers.emplace(easy, std::move(t));
  }

  // Takes the transfer out of the map, releases libcurl's side, then finishes the operation. A
  // handle that has already been ended is not found and is ignored.
  void End(CURL* easy, CURLcode code) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    // Ownership moves out before the erase, as the error buffer and header list are still needed
    // below.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    long status = 0;
    // Has to be read before the cleanup destroys the handle.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(t->headers);

    HttpOperation& op = *t->op;
    const bool aborted = op.AbortRequested();
    std::string error;
    // An abort outranks a broken limit, which outranks libcurl's message, since the first two
    // reach libcurl as mere callback failures.
    if (code != CURLE_OK) {
      if (aborted) {
        error = "the request was aborted";
      } else if (!op.limitError_.empty()) {
        error = op.limitError_;
      } else {
        error = curl_easy_strerror(code);
        if (t->error[0]) error += std::string(": ") + t->error;
      }
    }
    op.Finish(status, code != CURLE_OK, code == CURLE_OPERATION_TIMEDOUT, aborted, std::move(error));
    // Counted down after Finish, so InFlight does not drop while the operation is still
    // unfinished.
    std::lock_guard lock(mutex);
    --running;
  }

  // Each round takes new requests, ends aborted ones, moves data, collects finished transfers and
  // then sleeps.
  void Run() {
    while (true) {
      std::vector<std::shared_ptr<HttpOperation>> fresh;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        // Swapping empties the queue in one step, so the mutex is free while the transfers are set
        // up and Send is not held up.
        fresh.swap(pending);
      }
      for (auto& op : fresh) {
        // Aborted while still queued: it never reaches libcurl, but Send counted it, so the count
        // is taken back here.
        if (op->AbortRequested()) {
          op->Finish(0, true, false, true, "the request was aborted");
          std::lock_guard lock(mutex);
          --running;
          continue;
        }
        Begin(std::move(op));
      }
      // Aborts land here even while a transfer waits for its first byte.
      std::vector<CURL*> abortedNow;
      for (auto& [easy, t] : transfers)
        if (t->op->AbortRequested()) abortedNow.push_back(easy);
      // Done in a second pass because End erases from `transfers`, which would break the loop
      // above.
      for (CURL* easy : abortedNow) End(easy, CURLE_ABORTED_BY_CALLBACK);

      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        // End removes the handle, which makes `msg` invalid; both values are copied as arguments
        // before that happens.
        if (msg->msg == CURLMSG_DONE) End(msg->easy_handle, msg->data.result);
      }
      // Sleeps until a socket is ready, Wake is called or 100 ms pass. A Wake that comes just
      // before the sleep still ends it at once, so a new request is not left waiting.
      curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Shutting down: whatever is left ends as aborted.
    std::vector<CURL*> left;
    for (auto& [easy, t] : transfers) {
      // Marks the operation so that End reports an abort and not a transfer error.
      t->op->abortRequested_.store(true, std::memory_order_release);
      left.push_back(easy);
    }
    for (CURL* easy : left) End(easy, CURLE_ABORTED_BY_CALLBACK);
    std::vector<std::shared_ptr<HttpOperation>> rest;
    {
      // Nothing can be queued after this, as Send tests `stop` under the same mutex before it
      // pushes.
      std::lock_guard lock(mutex);
      rest.swap(pending);
    }
    for (auto& op : rest) op->Finish(0, true, false, true, "the HTTP client shut down");
  }
};

HttpClient::HttpClient() : worker_(std::make_shared<Worker>()) {}

HttpClient::~HttpClient() {
  {
    // Set under the mutex, so a Send running at the same time either queues before the stop, and
    // is finished by Run, or sees it and refuses.
    std::lock_guard lock(worker_->mutex);
    worker_->stop = true;
  }
  worker_->Wake();
  if (worker_->thread.joinable()) worker_->thread.join();
}

HttpClient& HttpClient::Of(World& world) {
  if (HttpClient* c = world.GetSystem<HttpClient>()) return *c;
  return world.AddSystem<HttpClient>();
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) { return Send(worker_, std::move(request)); }

HttpClient::Sender HttpClient::GetSender() const {
  Sender sender;
  sender.worker_ = worker_;
  return sender;
}

std::shared_ptr<HttpOperation> HttpClient::Sender::Send(HttpRequest request) const {
  // Once the client is gone the lock gives null, and the shared Send answers with a finished
  // operation.
  return HttpClient::Send(worker_.lock(), std::move(request));
}

std::shared_ptr<HttpOperation> HttpClient::Send(const std::shared_ptr<Worker>& worker, HttpRequest request) {
  auto op = std::make_shared<HttpOperation>(std::move(request));
  if (auto refusal = RequestPolicy::RefuseRequest(op->Request())) {
    op->Finish(0, true, false, false, std::move(*refusal));
    return op;
  }
  if (!worker || !worker->multi) {
    op->Finish(0, true, false, false, "the HTTP client is not available");
    return op;
  }
  // Weak, because the Worker's lists own the operation: a strong pointer back would form a cycle.
  // It also lets an operation outlive the client, when waking does nothing.
  std::weak_ptr<Worker> weak = worker;
  op->wake_ = [weak] {
    if (auto w = weak.lock()) w->Wake();
  };
  {
    std::lock_guard lock(worker->mutex);
    if (worker->stop) {
      op->Finish(0, true, false, true, "the HTTP client shut down");
      return op;
    }
    worker->pending.push_back(op);
    ++worker->running;
    // The plain pointer holds because the destructor joins the thread before it lets go of the
    // Worker. The new thread's first step takes the mutex, so it waits until this block ends.
    if (!worker->thread.joinable()) worker->thread = std::thread([w = worker.get()] { w->Run(); });
  }
  worker->Wake();
  return op;
}

size_t HttpClient::InFlight() const {
  std::lock_guard lock(worker_->mutex);
  return worker_->running;
}

}  // namespace engine
