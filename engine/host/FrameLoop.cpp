/*
 * Calls the frame back to back until it yields an exit code.
 */
#include "engine/host/FrameLoop.h"

namespace engine {

int RunFrameLoop(FrameFunction frame) {
  while (true) {
    if (const auto code = frame()) return *code;
  }
}

}  // namespace engine
