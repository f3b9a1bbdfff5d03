#include "game/platform/PackagedArrivals.h"

namespace Vantora {

// The desktop installs every packaged file with the game.
bool PackagedArrivals::IsArriving(const std::string& /*path*/) { return false; }

void PackagedArrivals::FetchTheRest() {}

}  // namespace Vantora
