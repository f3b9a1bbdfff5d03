#include "game/platform/DesktopApplicationServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "game/platform/UrlPolicy.h"

extern char** environ;

namespace Vantora {

DesktopApplicationServices::DesktopApplicationServices(std::string applicationId, std::string opener)
    : applicationId_(std::move(applicationId)), opener_(std::move(opener)) {}

bool DesktopApplicationServices::OpenURL(const std::string& url) {
  if (!UrlPolicy::IsOpenable(url) && !UrlPolicy::IsOpenableLocalFolder(url)) {
    engine::Log::Error("OpenURL: refused address \"" + url +
                       "\" (only http, https and market links and local folders open)");
    return false;
  }
  std::string program = opener_;
  std::string argument = url;
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    engine::Log::Error("OpenURL: could not start " + opener_ + ": " + std::strerror(rc));
    return false;
  }
  // The opener hands the page to the browser and exits; reap it so it leaves no zombie.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  engine::Log::Info("OpenURL: " + url);
  return true;
}

std::string DesktopApplicationServices::SystemLanguage() const {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value == nullptr || *value == '\0') continue;
    return std::strncmp(value, "ru", 2) == 0 ? "Russian" : "English";
  }
  return "English";
}

}  // namespace Vantora
