#pragma once
// The window, the GL context and the event pump, and the loop that runs a world frame by frame.
// Headless runs use the offscreen video driver: the same renderer draws the same frames with no display.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RawInput.h"
#include "engine/render/ScreenInfo.h"

namespace engine {

class World;
class RenderSystem;
class Display;

// Where a window sits and how big it is, in points; the windowed size even while fullscreen.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
};

struct HostOptions {
  bool headless = false;
  int width = 540;  // window size in points (pixels when headless)
  int height = 960;
  // Window position in points; centred when unset or when it would put the window off every display. A
  // window larger than its display's usable area is scaled down to fit, its shape kept (engine/host/WindowFit.h).
  std::optional<int> x, y;
  bool fullscreen = false;  // fullscreen on the window's display (never when headless)
  // On a small display (a phone) start fullscreen: for a first window, with no size asked for.
  bool fullscreenOnSmallDisplay = false;
  // Fixed frame step in seconds; when unset, 1/60 s headless and the measured frame time otherwise.
  std::optional<float> fixedStep;
  bool vsync = true;
  int msaaSamples = 0;  // multisampling of the screen buffer
  // In a window: draw and show only frames in which something visible changed, and between them wait for
  // input or the next frame the world asks for. Off: every frame is drawn (scripted runs). Headless runs
  // always draw every frame.
  bool drawOnDemand = true;
  std::string title = "Vantora";
  // The name the desktop knows the program by (its desktop entry's), given to Wayland as the app id so the
  // shell finds the entry's icon and name for the window. Unset: the executable's name.
  std::string appId;
};

// A window icon: RGBA, 8 bits a channel, rows from the top.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Limits of Run(); unset means no limit.
struct RunLimits {
  std::optional<int64_t> maxFrames;
  std::optional<double> maxSeconds;  // game time
};

class Host {
 public:
  // Opens the window and the GL context. Null with `error` filled when that is impossible (no display,
  // no GL ES 3): a caller on a desktop may then try again with headless set.
  static std::unique_ptr<Host> Open(const HostOptions& options, std::string* error = nullptr);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const HostOptions& Options() const { return options_; }
  bool IsHeadless() const { return options_.headless; }

  // Gives the world a Display and a RenderSystem bound to this host's context and makes it the world whose
  // Display and pauses the host feeds. Calling it again for the same world changes nothing.
  void Attach(World& world);

  // Reads the window's events and the injected ones into the pointer, back key, quit and pause state, and
  // copies them into the attached world's Display. Pause changes go to world.SendPause.
  void PumpEvents();
  // Shows the frame the world rendered during its step, if it drew one (and again when the window was
  // uncovered), and bounds the frames in flight: each drawn frame gets a fence, and the one before it is
  // waited for, so the driver never queues more than one frame ahead (headless too).
  void EndFrame();

  // One turn of the frame loop for an outer loop (Run, the app, a browser's animation frame): events, one
  // world step, present or skip. False once quit was asked (nothing is stepped then). It never waits.
  bool Frame(World& world);
  // In a window, waits until the next frame is due: the display's next slot (FramePacer) while something
  // moves, else until input, the frame the world asked for or a heartbeat, whichever comes first; hidden or
  // minimised, until input or the heartbeat. Headless it returns at once.
  void WaitForNextFrame();
  // While idle, the world still steps this often, so code that polls in its updates goes on.
  static constexpr double kIdleHeartbeat = 0.25;
  // Whether the last frame was drawn (the screen buffer changed), and how many frames were drawn so far.
  bool DrewLastFrame() const;
  int64_t FramesDrawn() const;

  // F11 does the same.
  void ToggleFullscreen();
  // The title bar's and task switcher's picture; an icon whose pixels do not add up is refused (logged).
  void SetIcon(const WindowIcon& icon);
  // nullopt when headless.
  std::optional<WindowPlacement> Placement() const;

  ScreenInfo Screen() const;
  const PointerState& Pointer() const { return pointer_; }
  bool BackPressed() const { return backPressed_; }
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  const KeyboardState& Keys() const { return keys_; }
  const GamepadState& Gamepad() const { return gamepad_; }

  // Synthetic input, applied in order by the next PumpEvents (automation and tests).
  void InjectPointer(const Vec2& pixel, bool pressed);
  void InjectBack();
  // Files dropped on the window (the desktop's drop events, or injected) since the last call, in order.
  std::vector<std::string> TakeDroppedFiles();
  void InjectDroppedFile(const std::string& path);
  // These go through the window system's own event queue, so they take the very path a player's input takes.
  void InjectKey(Key key, bool down, bool shift = false);
  enum class FingerPhase { Down, Move, Up };
  // The touch device SDL reports a mouse posing as a finger from.
  static constexpr int64_t kMouseTouchDevice = -1;
  // One finger of a touch screen at a pixel (bottom-left origin); `finger` tells fingers apart. Like a real
  // touch screen it also reports the mouse events the system makes of the first finger.
  void InjectFinger(const Vec2& pixel, FingerPhase phase, int64_t finger = 0, int64_t touchDevice = 1);
  // A stand-in controller plugged into the controller layer (plugged in and out like a real one).
  bool PlugVirtualGamepad(bool plugged);
  void SetVirtualGamepadButton(GamepadButton button, bool down);
  // -1..1 each, y > 0 up.
  void SetVirtualGamepadStick(const Vec2& value);

  // Writes the last rendered screen frame as PNG. False (and logged) on failure.
  bool Screenshot(const std::string& path);

  // Frame loop: Frame and WaitForNextFrame until quit, a limit, or `perFrame` returns false.
  // Returns the number of frames run.
  int64_t Run(World& world, const RunLimits& limits = {}, const std::function<bool(World&)>& perFrame = {});

  // The step the next frame will use.
  float NextStep();

 private:
  struct Impl;
  Host(const HostOptions& options, std::unique_ptr<Impl> impl);
  void ApplyPointer(const Vec2& pixel, bool pressed);
  bool WindowHidden() const;
  void OnControllerEvent(const void* sdlEvent);

  HostOptions options_;
  std::unique_ptr<Impl> impl_;
  PointerState pointer_;
  KeyboardState keys_;
  GamepadState gamepad_;
  bool backPressed_ = false;
  bool quit_ = false;
  bool paused_ = false;
  World* world_ = nullptr;
  RenderSystem* renderer_ = nullptr;
  Display* display_ = nullptr;
};

}  // namespace engine
