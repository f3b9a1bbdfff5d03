#include "engine/host/GlxDispatchPreload.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

void PreloadGlxDispatch() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Never closed: the loader keeps asking until the process ends. Where a GLX context already loaded it, this
  // only counts one more user.
  static void* const kept = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  (void)kept;
#endif
}

}  // namespace engine
