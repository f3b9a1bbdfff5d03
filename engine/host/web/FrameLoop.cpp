#include "engine/host/FrameLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <memory>

#include "engine/core/BackgroundJob.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The frame the page runs; null once the game stopped.
FrameFunction*& Running() {
  static FrameFunction* running = nullptr;
  return running;
}

// The browser calls this once per animation frame. Deferred jobs run before the frame, so a job queued
// during one frame is done by the start of the next.
void BrowserFrame(void* arg) {
  auto* frame = static_cast<FrameFunction*>(arg);
  const double start = emscripten_get_now();
  BackgroundJob::RunPending();
  const auto code = (*frame)();
  // The last frames' cost in milliseconds, for the page's benchmarks (bench/web).
  EM_ASM(
      {
        const costs = Module.vantoraFrameMs || (Module.vantoraFrameMs = []);
        costs.push($0);
        if (costs.length > 600) costs.shift();
      },
      emscripten_get_now() - start);
  if (code) {
    emscripten_cancel_main_loop();
    Running() = nullptr;
    Log::Info("FrameLoop: the game stopped with exit code " + std::to_string(*code));
    delete frame;  // the session goes with it, flushing what it keeps
    // The formatter would split JavaScript's === into "== =", a syntax error that stops the page's whole script.
    // clang-format off
    EM_ASM({ if (typeof Module.onGameExit === 'function') Module.onGameExit($0); }, *code);
    // clang-format on
  }
}
}  // namespace

int RunFrameLoop(FrameFunction frame) {
  // Owned by the page from here on: freed by the frame that stops the game.
  auto* owned = new FrameFunction(std::move(frame));
  Running() = owned;
  // 0 frames per second: the browser's animation frame paces the loop; true: main() ends here, the page
  // goes on (nothing after this call runs).
  emscripten_set_main_loop_arg(&BrowserFrame, owned, 0, true);
  return 0;
}

}  // namespace engine

// The page's events that the game hears as its own: the browser's back is the back key, a hidden page is the
// game going to the background. Pushed as SDL events, so Host::PumpEvents reads them like any other. (Here,
// beside the loop, so the linker keeps them.)
extern "C" {

EMSCRIPTEN_KEEPALIVE void vantora_browser_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void vantora_page_visible(int visible) {
  SDL_Event e{};
  e.type = visible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  // A hidden page gets no animation frames: the game hears of the pause (and saves) in one frame run now, not
  // when the page comes back.
  if (!visible && engine::Running()) engine::BrowserFrame(engine::Running());
}
}
