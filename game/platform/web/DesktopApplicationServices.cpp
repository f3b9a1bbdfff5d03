// The browser's twin: a web page opens in a new tab of the browser itself, at once (the page has no threads
// and window.open does not block). Local folders do not exist there, so only web and market links open.
#include "game/platform/DesktopApplicationServices.h"

#include <emscripten.h>

#include <utility>

#include "engine/log/Log.h"
#include "game/platform/PreferredLocales.h"
#include "game/platform/UrlPolicy.h"

namespace Vantora {

namespace {

// clang-format off
EM_JS(int, vantora_open_tab, (const char* url), {
  const w = window.open(UTF8ToString(url), '_blank', 'noopener');
  return w === null ? 0 : 1;
});
// clang-format on

bool BrowserOpen(const std::string& url) {
  // A blocked pop-up (no gesture) gives null even when it worked with noopener; logged, not retried.
  if (vantora_open_tab(url.c_str()) == 0) engine::Log::Info("OpenURL: the browser gave no tab back for " + url);
  return true;
}

}  // namespace

DesktopApplicationServices::DesktopApplicationServices(std::string applicationId, Opener opener)
    : applicationId_(std::move(applicationId)), opener_(opener ? std::move(opener) : Opener(&BrowserOpen)) {}

DesktopApplicationServices::~DesktopApplicationServices() = default;

bool DesktopApplicationServices::OpenURL(const std::string& url) {
  if (!UrlPolicy::IsOpenable(url)) {
    engine::Log::Error("OpenURL: refused address \"" + url + "\" (only http, https and market links open)");
    return false;
  }
  engine::Log::Info("OpenURL: " + url);
  return opener_(url);
}

void DesktopApplicationServices::Work() {}

std::string DesktopApplicationServices::SystemLanguage() const {
  return PreferredLocales::FirstLanguage(PreferredLocales::Languages()) == "ru" ? "Russian" : "English";
}

}  // namespace Vantora
