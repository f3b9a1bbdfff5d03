// The browser's twin: the POST goes through the page's fetch, with the same limits (no redirects, the same
// time-outs). The page's event loop runs it between frames; the answer finishes the operation.
#include "game/platform/CurlEventTransport.h"

#include <emscripten.h>

#include <map>

namespace Vantora {

namespace {

// Posts whose fetch has not answered yet, by id. The script holds only the number; the pointer
// here keeps the operation alive even if the caller drops its own.
std::map<int, std::shared_ptr<PostOperation>>& InFlight() {
  static std::map<int, std::shared_ptr<PostOperation>> inFlight;
  return inFlight;
}

// clang-format off
EM_JS(void, vantora_post_start, (int id, const char* urlPtr, const char* headersPtr, const char* bodyPtr,
                                 int bodySize, double connectMs, double totalMs), {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  for (const line of UTF8ToString(headersPtr).split(String.fromCharCode(10))) {
    const colon = line.indexOf(':');
    // Skips the empty piece after the last newline and lines without a name. Only the first colon
    // splits, so a value such as "a:b" stays whole.
    if (colon > 0) {
      // Headers.append throws on a name or value it does not accept; that header is left out and
      // the request still goes.
      try { headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (e) {}
    }
  }
  const body = HEAPU8.slice(bodyPtr, bodyPtr + bodySize);
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, Math.max(connectMs, totalMs));
  const done = (status, message) => {
    clearTimeout(timer);
    const n = lengthBytesUTF8(message) + 1;
    const p = _malloc(n);
    stringToUTF8(message, p, n);
    _vantora_post_end(id, status, p);
    _free(p);
  };
  fetch(UTF8ToString(urlPtr), { method: 'POST', headers: headers, body: body, redirect: 'error',
                                 credentials: 'omit', signal: controller.signal, keepalive: bodySize < 60000 })
    .then((response) => done(response.status, ""))
    .catch((error) => done(0, timedOut ? 'the request timed out'
                                        : 'the request failed (' + (error && error.message ? error.message : error) + ')'));
});
// clang-format on

}  // namespace

CurlEventTransport::~CurlEventTransport() = default;

std::shared_ptr<PostOperation> CurlEventTransport::Post(const std::string& url, const Headers& headers,
                                                        std::string body) {
  auto op = std::make_shared<PostOperation>();
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    op->Finish(0, "only http and https collectors are allowed");
    return op;
  }
  static int nextId = 0;
  const int id = ++nextId;
  // Entered before the fetch starts, as vantora_post_end finds the operation only through this
  // map.
  InFlight()[id] = op;
  std::string lines;
  for (const auto& [name, value] : headers) lines += name + ": " + value + "\n";
  // The script copies the address, headers and body before it returns, so these locals may go
  // while the fetch runs.
  vantora_post_start(id, url.c_str(), lines.c_str(), body.data(), static_cast<int>(body.size()),
                     static_cast<double>(kConnectTimeoutMs), static_cast<double>(kTotalTimeoutMs));
  return op;
}

}  // namespace Vantora

// Called by the script with the HTTP status and an empty text, or with 0 and a reason when no
// answer came. A 404 or 500 is an answer too, so its text is empty.
extern "C" EMSCRIPTEN_KEEPALIVE void vantora_post_end(int id, int status, const char* error) {
  auto& inFlight = Vantora::InFlight();
  auto it = inFlight.find(id);
  // An id is answered once; a second call for it finds no entry and does nothing.
  if (it == inFlight.end()) return;
  auto op = std::move(it->second);
  inFlight.erase(it);
  op->Finish(status, error);
}
