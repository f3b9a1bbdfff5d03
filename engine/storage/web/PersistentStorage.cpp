#include "engine/storage/PersistentStorage.h"

#include <emscripten.h>

namespace engine {

// The page's start-up script (web/shell) mounts the stored folder and sets Module.vantoraPersist.
void PersistentStorage::Flush() {
  EM_ASM({
    if (Module.vantoraPersist) Module.vantoraPersist.flush();
  });
}

bool PersistentStorage::Available() {
  return EM_ASM_INT({ return Module.vantoraPersist && Module.vantoraPersist.available ? 1 : 0; }) != 0;
}

}  // namespace engine
