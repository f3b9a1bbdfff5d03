#pragma once
// Keyboard and game controller state as the host reads it from the window's events, without windowing
// headers (the pointer's is in ScreenInfo.h). engine/input turns it into per-frame edges.
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

// The keys the interface and the puzzle listen to. Escape is not here: it is the back key (Display::backPressed).
enum class Key : uint8_t { Left, Right, Up, Down, W, A, S, D, Tab, Enter, Space, PageUp, PageDown, Home, End, Count };
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

struct KeyStroke {
  Key key;
  bool repeat = false;  // the system's key repeat while held
  bool shift = false;
};

struct KeyboardState {
  std::bitset<kKeyCount> held;
  std::vector<KeyStroke> strokes;  // key downs (and repeats) during this frame's events, in order
  bool shift = false;
};

// A controller laid out as the common console pad: A at the bottom of the four face buttons.
enum class GamepadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);

struct GamepadState {
  int connected = 0;                         // controllers plugged in now
  std::bitset<kGamepadButtonCount> held;     // of every connected controller together
  std::bitset<kGamepadButtonCount> pressed;  // went down during this frame's events
  Vec2 leftStick{0, 0};                      // -1..1 each, y > 0 up; the controller that moved last
};

}  // namespace engine
