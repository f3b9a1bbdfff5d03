/*
 * Runs HTTP requests through the browser's fetch and reports them through the same operation type
 * as the threaded client. Send registers the operation under a fresh id and starts the script
 * side, which calls back with that id for a redirect, the headers, each piece of the body and the
 * end. Those calls pass through the exported functions and WebFetchEvents to the Worker, which
 * looks the operation up. A zero answer tells the script to stop the transfer. Whichever of OnEnd
 * and the destructor first removes the entry finishes the operation, so the other finds nothing to
 * do.
 */
#include "engine/net/HttpClient.h"

#include <emscripten.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/net/RequestPolicy.h"

// The browser's fetch carries every transfer; the page's event loop runs it between frames, so no frame waits.
// Time-outs are the request's own (fetch has none): the connect limit runs until the answer's headers, the total
// limit over everything, the low-speed check once a second. Each event comes back through one of the exported
// functions below with the transfer's id.

// clang-format off
EM_JS(void, vantora_fetch_start, (int id, int head, const char* urlPtr, const char* headersPtr, double connectMs,
                                  double totalMs, double lowBytes, double lowSeconds), {
  const url = UTF8ToString(urlPtr);
  const headers = new Headers();
  for (const line of UTF8ToString(headersPtr).split(String.fromCharCode(10))) {
    // The first colon splits the line, so a value may hold more of them. The empty piece after the
    // last line break has none and is skipped.
    const colon = line.indexOf(':');
    if (colon > 0) {
      // append throws on a name or value the browser rejects; that header is dropped and the
      // request goes on.
      try { headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (e) {}
    }
  }
  const fetches = Module.vantoraFetches || (Module.vantoraFetches = {});
  const controller = new AbortController();
  const t = { controller: controller, reason: 0, timers: [], received: 0 };
  fetches[id] = t;
  const sendString = (s) => {
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  };
  // reason: 1 network, 2 time-out, 3 aborted, 4 a limit of ours (already told).
  const end = (reason, message) => {
    if (!fetches[id]) return;
    for (const timer of t.timers) { clearTimeout(timer); clearInterval(timer); }
    delete fetches[id];
    const p = sendString(message);
    _vantora_fetch_end(id, reason, t.status || 0, p);
    _free(p);
  };
  t.end = end;
  const stop = (reason) => { if (!t.reason) t.reason = reason; controller.abort(); };
  t.stop = stop;
  const connectTimer = setTimeout(() => stop(2), connectMs);
  t.timers.push(connectTimer);
  if (totalMs > 0) t.timers.push(setTimeout(() => stop(2), totalMs));
  fetch(url, { method: head ? 'HEAD' : 'GET', headers: headers, signal: controller.signal, redirect: 'follow',
               credentials: 'omit' })
    .then(async (response) => {
      clearTimeout(connectTimer);
      // The browser follows redirects itself: the answer of one our rules would not have followed is refused.
      if (response.redirected && response.url) {
        // URL gives the protocol with its colon, "https:", while the policy compares bare schemes
        // such as "https".
        const from = new URL(url), to = new URL(response.url);
        const parts = [from.protocol.replace(':', ''), from.hostname, to.protocol.replace(':', ''), to.hostname].map(sendString);
        const followed = _vantora_fetch_redirected(id, parts[0], parts[1], parts[2], parts[3]);
        // The strings were allocated by sendString and are needed just for the call above.
        parts.forEach((p) => _free(p));
        // The reason is set before the abort and end removes the entry, so a later failure of the
        // same fetch reports nothing more.
        if (!followed) { stop(4); end(4, ""); return; }
      }
      let text = 'HTTP ' + response.status + ' ' + response.statusText + String.fromCharCode(13, 10);
      response.headers.forEach((value, name) => { text += name + ': ' + value + String.fromCharCode(13, 10); });
      t.status = response.status;
      const hp = sendString(text);
      const ok = _vantora_fetch_headers(id, response.status, hp);
      _free(hp);
      if (!ok) { stop(4); end(4, ""); return; }
      if (head || !response.body) { end(0, ""); return; }
      if (lowBytes > 0 && lowSeconds > 0) {
        // Counts slow seconds in a row, and one good second resets it. With 1 byte and 20 seconds,
        // twenty ticks without a new byte stop the transfer as timed out.
        let last = 0, slowFor = 0;
        t.timers.push(setInterval(() => {
          slowFor = t.received - last < lowBytes ? slowFor + 1 : 0;
          last = t.received;
          if (slowFor >= lowSeconds) stop(2);
        }, 1000));
      }
      const reader = response.body.getReader();
      while (true) {
        const chunk = await reader.read();
        if (chunk.done) break;
        t.received += chunk.value.length;
        // The chunk lives in script memory, so it is copied into the module's heap for the call
        // and freed right after; the receiver must not keep the pointer.
        const p = _malloc(chunk.value.length);
        HEAPU8.set(chunk.value, p);
        const taken = _vantora_fetch_body(id, p, chunk.value.length, t.received);
        _free(p);
        if (!taken) { stop(4); end(4, ""); return; }
      }
      end(0, "");
    })
    .catch((error) => {
      const reason = t.reason === 2 ? 2 : t.reason === 3 ? 3 : 1;
      end(reason, reason === 2 ? 'the transfer timed out' : reason === 3 ? 'the request was aborted'
                                : 'the transfer failed (' + (error && error.message ? error.message : error) + ')');
    });
});

// Asks for the stop and returns; the end is reported later, when the pending fetch or read fails.
// An id that has ended is ignored, and an earlier stop reason is kept.
EM_JS(void, vantora_fetch_abort, (int id), {
  const t = Module.vantoraFetches && Module.vantoraFetches[id];
  if (t) t.stop(3);
});
// clang-format on

namespace engine {
// There is no thread and no lock here, so Send, Abort and the browser's callbacks must all run on
// the same thread.
struct HttpClient::Worker {
  std::set<int> ids;  // this client's transfers in flight
  bool stop = false;

  // Every transfer in flight in the page, by id: the browser's callbacks carry only the id.
  static std::map<int, std::pair<std::shared_ptr<HttpOperation>, Worker*>>& Transfers() {
    // Shared by all clients in the page. The plain Worker pointers stay good because a client's
    // destructor removes its own entries before its Worker goes.
    static std::map<int, std::pair<std::shared_ptr<HttpOperation>, Worker*>> transfers;
    return transfers;
  }
  // Null once the transfer has ended or its client is gone; the callbacks then answer false and
  // the script stops. The pointer is good while the entry stays in the map.
  static HttpOperation* Find(int id) {
    auto it = Transfers().find(id);
    return it == Transfers().end() ? nullptr : it->second.first.get();
  }
  static bool OnHeaders(int id, const char* text) {
    HttpOperation* op = Find(id);
    if (!op) return false;
    std::string_view rest(text);
    bool ok = true;
    while (!rest.empty() && ok) {
      const size_t eol = rest.find('\n');
      // The line keeps its line break, and a last line without one is taken whole: "HTTP 200 OK"
      // with CR LF is passed on as 13 characters.
      const std::string_view line = rest.substr(0, eol == std::string_view::npos ? rest.size() : eol + 1);
      rest.remove_prefix(line.size());
      ok = op->OnHeaderLine(line);
    }
    return ok;
  }
  static bool OnRedirect(int id, const char* fromScheme, const char* fromHost, const char* toScheme,
                         const char* toHost) {
    HttpOperation* op = Find(id);
    if (!op) return false;
    auto refusal = RequestPolicy::RefuseRedirect(op->Request(), fromScheme, fromHost, toScheme, toHost);
    // Kept for OnEnd, because the script ends a refused transfer with reason 4 and an empty
    // message.
    if (refusal) op->limitError_ = std::move(*refusal);
    return !refusal;
  }
  static bool OnBody(int id, const char* data, size_t size, double received) {
    HttpOperation* op = Find(id);
    if (!op) return false;
    // The total comes as a double because that is the script's number type; it is exact up to 2^53
    // bytes.
    op->OnProgress(static_cast<uint64_t>(received));
    return op->OnBody(data, size);
  }
  static void OnEnd(int id, int reason, int status, const char* message) {
    auto it = Transfers().find(id);
    // The destructor may have finished and removed the operation already; a late end event must
    // not finish it twice.
    if (it == Transfers().end()) return;
    // Moved out before the erase, so the operation lives through Finish even if the caller has
    // dropped it.
    std::shared_ptr<HttpOperation> op = std::move(it->second.first);
    Worker* worker = it->second.second;
    Transfers().erase(it);
    if (worker) worker->ids.erase(id);
    const bool aborted = reason == 3 || op->AbortRequested();
    std::string error = message;
    // The abort text is set last and so wins over a limit's sentence and over the script's
    // message.
    if (reason == 4) error = op->limitError_;
    if (aborted) error = "the request was aborted";
    const bool networkError = reason != 0;
    // A network error reports status 0 even if headers had arrived, and an abort is not also
    // reported as a time-out.
    op->Finish(networkError ? 0 : status, networkError, reason == 2 && !aborted, aborted, std::move(error));
  }
};

// HttpClient names this type as a friend, which lets the exported C functions below reach the
// private Worker.
struct WebFetchEvents {
  static bool Headers(int id, const char* text) { return HttpClient::Worker::OnHeaders(id, text); }
  static bool Redirect(int id, const char* fromScheme, const char* fromHost, const char* toScheme, const char* toHost) {
    return HttpClient::Worker::OnRedirect(id, fromScheme, fromHost, toScheme, toHost);
  }
  static bool Body(int id, const char* data, size_t size, double received) {
    return HttpClient::Worker::OnBody(id, data, size, received);
  }
  static void End(int id, int reason, int status, const char* message) {
    HttpClient::Worker::OnEnd(id, reason, status, message);
  }
};

HttpClient::HttpClient() : worker_(std::make_shared<Worker>()) {}

HttpClient::~HttpClient() {
  worker_->stop = true;
  // Walks a copy, so a change to the client's set during the loop cannot upset the iteration.
  const std::set<int> left = worker_->ids;
  for (int id : left) {
    auto it = Worker::Transfers().find(id);
    if (it == Worker::Transfers().end()) continue;
    std::shared_ptr<HttpOperation> op = std::move(it->second.first);
    // Removed before the abort, so that the fetch's own end event finds no entry and the operation
    // is finished here, once.
    Worker::Transfers().erase(it);
    vantora_fetch_abort(id);
    op->abortRequested_.store(true, std::memory_order_release);
    op->Finish(0, true, false, true, "the request was aborted");
  }
  worker_->ids.clear();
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
  // A null lock means the client is gone, and the shared Send then returns an operation that has
  // already failed.
  return HttpClient::Send(worker_.lock(), std::move(request));
}

std::shared_ptr<HttpOperation> HttpClient::Send(const std::shared_ptr<Worker>& worker, HttpRequest request) {
  auto op = std::make_shared<HttpOperation>(std::move(request));
  if (auto refusal = RequestPolicy::RefuseRequest(op->Request())) {
    op->Finish(0, true, false, false, std::move(*refusal));
    return op;
  }
  if (!worker) {
    op->Finish(0, true, false, false, "the HTTP client is not available");
    return op;
  }
  // The worker can still be locked while its client's destructor runs, so a Sender used at that
  // moment is turned away here.
  if (worker->stop) {
    op->Finish(0, true, false, true, "the HTTP client shut down");
    return op;
  }
  // One counter for all clients, since they share the transfer map; the first id is 1.
  static int nextId = 0;
  const int id = ++nextId;
  // Holds just the number, so calling it after the transfer or the client has gone does no harm.
  op->wake_ = [id] { vantora_fetch_abort(id); };
  // Registered before the fetch starts, because each callback looks the operation up by id.
  Worker::Transfers()[id] = {op, worker.get()};
  worker->ids.insert(id);
  const HttpRequest& r = op->Request();
  std::string headers;
  // One "name: value" per line, the form the script splits on line breaks and at the first colon.
  for (const auto& [key, value] : r.headers) headers += key + ": " + value + "\n";
  vantora_fetch_start(id, r.method == HttpRequest::Method::Head ? 1 : 0, r.url.c_str(), headers.c_str(),
                      static_cast<double>(r.connectTimeout.count()), static_cast<double>(r.totalTimeout.count()),
                      static_cast<double>(r.lowSpeedBytes), static_cast<double>(r.lowSpeedTime.count()));
  return op;
}

size_t HttpClient::InFlight() const { return worker_->ids.size(); }

}  // namespace engine

extern "C" {
// The script calls these with a leading underscore, and the attribute keeps the linker from
// dropping them. For headers, redirects and body, 1 means go on and 0 means stop.
EMSCRIPTEN_KEEPALIVE int vantora_fetch_headers(int id, int /*status*/, const char* text) {
  return engine::WebFetchEvents::Headers(id, text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int vantora_fetch_redirected(int id, const char* fromScheme, const char* fromHost,
                                                  const char* toScheme, const char* toHost) {
  return engine::WebFetchEvents::Redirect(id, fromScheme, fromHost, toScheme, toHost) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int vantora_fetch_body(int id, const char* data, int size, double received) {
  return engine::WebFetchEvents::Body(id, data, static_cast<size_t>(size), received) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void vantora_fetch_end(int id, int reason, int status, const char* message) {
  engine::WebFetchEvents::End(id, reason, status, message);
}
}
