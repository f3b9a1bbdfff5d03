#pragma once
// The executable's two jobs: run the game loop, and dump the preference store.
#include <ostream>

#include "app/AppOptions.h"

namespace vantora_app {

// The frame loop until quit, a limit, or the end of the script. Returns the process exit code: 0, the script's
// quit code, 1 when the script failed, 2 when it could not be loaded.
int RunGame(const AppOptions& options);
// The whole store as JSON (2-space indent) on `out`. Returns the exit code.
int DumpPrefs(const AppOptions& options, std::ostream& out);

}  // namespace vantora_app
