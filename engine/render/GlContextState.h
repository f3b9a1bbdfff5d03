#pragma once
// Which GL context is alive on this thread. GPU objects remember the generation they were made in and only
// free themselves while that context still exists (assets often outlive the window in tests and at exit).
#include <cstdint>

namespace engine {

class GlContextState {
 public:
  // Generation of the live context, 0 when there is none.
  static uint64_t Current();
  static void ContextCreated();
  static void ContextDestroyed();
};

}  // namespace engine
