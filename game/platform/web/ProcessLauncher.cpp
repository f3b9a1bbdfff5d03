// The browser's twin: a page starts no programs, so nothing runs and no program is ever on the path.
#include "game/platform/ProcessLauncher.h"

namespace Vantora {

int ProcessLauncher::RunForOutput(const std::vector<std::string>& /*argv*/, std::string& /*out*/, size_t /*maxBytes*/) {
  return -1;
}

int SpawnProcessLauncher::Run(const std::vector<std::string>& /*argv*/) { return -1; }

int SpawnProcessLauncher::RunForOutput(const std::vector<std::string>& /*argv*/, std::string& /*out*/,
                                       size_t /*maxBytes*/) {
  return -1;
}

bool SpawnProcessLauncher::IsOnPath(const std::string& /*program*/) { return false; }

}  // namespace Vantora
