/*
 * Queues addresses on the calling thread and opens them one by one on a worker. The mutex guards
 * the queue and the stopping flag, and the condition variable wakes the worker when either
 * changes. The destructor sets the flag and joins, so it takes as long as the remaining opens do.
 */
#include "game/platform/DesktopApplicationServices.h"

#include <SDL.h>

#include <utility>

#include "engine/log/Log.h"
#include "game/platform/PreferredLocales.h"
#include "game/platform/UrlPolicy.h"

namespace Vantora {

namespace {

bool SdlOpen(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  engine::Log::Error("OpenURL: the system could not open \"" + url + "\": " + SDL_GetError());
  return false;
}

}  // namespace

DesktopApplicationServices::DesktopApplicationServices(std::string applicationId, Opener opener)
    : applicationId_(std::move(applicationId)),
      opener_(opener ? std::move(opener) : Opener(&SdlOpen)),
      worker_([this] { Work(); }) {}

DesktopApplicationServices::~DesktopApplicationServices() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

bool DesktopApplicationServices::OpenURL(const std::string& url) {
  if (!UrlPolicy::IsOpenable(url)) {
    engine::Log::Error("OpenURL: refused address \"" + url + "\" (only http, https and market links open)");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(url);
  }
  wake_.notify_one();
  engine::Log::Info("OpenURL: " + url);
  return true;
}

void DesktopApplicationServices::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // The queue is tested rather than `stopping_`, so a stop request takes effect only after the
    // last address is opened.
    if (queue_.empty()) return;  // stopping, and nothing left to open
    const std::string url = std::move(queue_.front());
    queue_.pop_front();
    // The opener runs unlocked, so OpenURL can queue more addresses while a slow one is opening.
    lock.unlock();
    opener_(url);
    lock.lock();
  }
}

std::string DesktopApplicationServices::SystemLanguage() const {
  // A first language other than "ru" yields English.
  return PreferredLocales::FirstLanguage(PreferredLocales::Languages()) == "ru" ? "Russian" : "English";
}

}  // namespace Vantora
