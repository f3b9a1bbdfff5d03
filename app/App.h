#pragma once
// The executable's jobs: run the game loop, dump the preference store, print the scheduled notifications.
#include <ostream>

#include "app/AppOptions.h"

namespace vantora_app {

// The frame loop until quit, a limit, or the end of the script. Returns the process exit code: 0, the script's
// quit code, 1 when the script failed, 2 when it could not be loaded.
int RunGame(const AppOptions& options);
// The whole store as JSON (2-space indent) on `out`. Returns the exit code.
int DumpPrefs(const AppOptions& options, std::ostream& out);
// The notifications the last run scheduled, one per line, and how they are delivered. Returns the exit code.
int PrintNotifications(const AppOptions& options, std::ostream& out);

}  // namespace vantora_app
