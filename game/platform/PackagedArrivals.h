#pragma once
// Packaged files still on their way. A browser's first visit starts with the interface and the first pack only;
// the page fetches the other packaged files once the game asks (when the first puzzle or the gallery is up), and
// the bundle registry takes each bundle as it lands. On the desktop every packaged file is there from the start.
#include <string>

namespace Vantora {

class PackagedArrivals {
 public:
  // True while the file at `path` (a packaged file's path as the game reads it) is being fetched or waits to be.
  static bool IsArriving(const std::string& path);
  // Asks for the packaged files left for later; the first call starts them, later calls do nothing.
  static void FetchTheRest();
};

}  // namespace Vantora
