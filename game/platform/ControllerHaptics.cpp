#include "game/platform/ControllerHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/log/Log.h"

namespace Vantora {

namespace {
// Weak motor stronger than the strong one and a short burst: a tick, not a buzz.
constexpr Uint16 LOW_FREQUENCY_RUMBLE = 0x2000;
constexpr Uint16 HIGH_FREQUENCY_RUMBLE = 0x4000;
constexpr Uint32 RUMBLE_MS = 40;
}  // namespace

struct ControllerHaptics::Controller {
  SDL_GameController* handle = nullptr;
  ~Controller() {
    if (handle) SDL_GameControllerClose(handle);
  }
};

ControllerHaptics::ControllerHaptics() : controller_(std::make_unique<Controller>()) {
  available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!available_) engine::Log::Info(std::string("ControllerHaptics: no controller support: ") + SDL_GetError());
}

ControllerHaptics::~ControllerHaptics() {
  controller_.reset();
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::LightImpact() {
  if (!available_) return;
  SDL_GameController*& handle = controller_->handle;
  if (handle && !SDL_GameControllerGetAttached(handle)) {
    SDL_GameControllerClose(handle);
    handle = nullptr;
  }
  if (!handle) {
    // Without an event pump in this subsystem the device list may be stale.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks() && !handle; ++i)
      if (SDL_IsGameController(i)) handle = SDL_GameControllerOpen(i);
    if (!handle) return;
  }
  SDL_GameControllerRumble(handle, LOW_FREQUENCY_RUMBLE, HIGH_FREQUENCY_RUMBLE, RUMBLE_MS);
}

}  // namespace Vantora
