#pragma once
// Desktop services: web pages open through SDL's URL call (the desktop's opener), on a worker thread of their
// own so a slow opener never holds a frame. Only addresses UrlPolicy allows are handed on.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "game/platform/ApplicationServices.h"

namespace Vantora {

class DesktopApplicationServices final : public ApplicationServices {
 public:
  // Hands one address to the system; false when that failed. Runs on the worker thread.
  using Opener = std::function<bool(const std::string& url)>;

  // An empty `opener` means SDL_OpenURL.
  explicit DesktopApplicationServices(std::string applicationId = "com.tallowbrook.vantora", Opener opener = {});
  // Opens what is still queued, then stops the worker.
  ~DesktopApplicationServices() override;
  DesktopApplicationServices(const DesktopApplicationServices&) = delete;
  DesktopApplicationServices& operator=(const DesktopApplicationServices&) = delete;

  // True when the address is allowed and queued; the opener's own failure is logged from the worker.
  bool OpenURL(const std::string& url) override;
  std::string Platform() const override { return "Desktop"; }
  std::string ApplicationIdentifier() const override { return applicationId_; }
  std::string SystemLanguage() const override;

 private:
  void Work();

  std::string applicationId_;
  Opener opener_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything it reads exists
};

}  // namespace Vantora
