#pragma once
// What the steps of a script reach: the world and the few host services they drive. The runner fills the
// defaults; the app replaces the ones the host does better (pointer injection, screenshots, the camera).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/log/Log.h"
#include "engine/math/MathTypes.h"
#include "engine/render/RawInput.h"
#include "engine/render/ScreenInfo.h"

namespace engine {

class World;

struct AutomationContext {
  explicit AutomationContext(World& w) : world(w) {}

  World& world;
  // Screen size for points given as fractions. Default: the world's Display, else the default screen.
  std::function<ScreenInfo()> screen;
  // Sets the pointer at a pixel (bottom-left origin), pressed or not. Default: the world's PointerInput.
  std::function<void(const Vec2&, bool)> pointer;
  std::function<void()> back;
  // A key down or up. Default: the world's KeyInput.
  std::function<void(Key, bool down, bool shift)> key;
  // One finger of a touch screen: 0 down, 1 move, 2 up, at a pixel. Default: the world's PointerInput.
  std::function<void(const Vec2&, int phase)> finger;
  // A controller: plugged in (true) or out, a button, the left stick (-1..1, y up). Default: the world's
  // GamepadInput (always plugged).
  std::function<bool(bool plugged)> plugGamepad;
  std::function<void(GamepadButton, bool down)> gamepadButton;
  std::function<void(const Vec2&)> gamepadStick;
  // Writes the last rendered frame as PNG; false on failure. No default: screenshots fail without it.
  std::function<bool(const std::filesystem::path&)> screenshot;
  // World point to pixels (x, y) and depth in front of the camera (z). No default.
  std::function<std::optional<Vec3>(World&, const Vec3&)> worldToScreen;
  // Where screenshots and dumps go (relative file names in steps are taken from here).
  std::filesystem::path outputDir = ".";

  // Every log line since the run began; `logCursor` is past the last line a log condition consumed.
  std::shared_ptr<CapturingLogSink> log;
  size_t logCursor = 0;

  bool pointerPressed = false;   // as last set by the script
  Vec2 gamepadStickValue{0, 0};  // as last set by the script
  bool gamepadPlugged = false;
  Vec2 pointerPosition{0, 0};
  int step = 0;  // index of the running step, for messages and default file names

  std::filesystem::path OutputPath(const std::string& file) const;
  // Moves, presses or releases the scripted pointer through `pointer` and remembers its state.
  void SetPointer(const Vec2& pixel, bool pressed);
};

}  // namespace engine
