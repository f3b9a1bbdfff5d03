#include "engine/storage/PersistentStorage.h"

#include <emscripten.h>

namespace engine {

// The page's start-up script (web/shell) mounts the stored folder and sets Module.vantoraPersist. Both reach it
// on the page's own thread: a store's writer may call from a worker of the threaded build, which has no page.
void PersistentStorage::Flush() {
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.vantoraPersist) Module.vantoraPersist.flush();
  });
}

bool PersistentStorage::Available() {
  return MAIN_THREAD_EM_ASM_INT({ return Module.vantoraPersist && Module.vantoraPersist.available ? 1 : 0; }) != 0;
}

}  // namespace engine
