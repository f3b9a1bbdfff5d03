// The browser's twin: the insets the page measured last (CSS pixels), kept in Module.vantoraInsets.
#include <emscripten.h>

#include "engine/host/ScreenInsets.h"

namespace engine {

Vec4 PlatformScreenInsets() {
  float insets[4] = {0, 0, 0, 0};
  EM_ASM(
      {
        const v = Module.vantoraInsets || [];
        for (let i = 0; i < 4; i++) HEAPF32[($0 >> 2) + i] = Number(v[i]) || 0;
      },
      insets);
  return Vec4(insets[0], insets[1], insets[2], insets[3]);
}

}  // namespace engine
