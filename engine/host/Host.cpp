/*
 * Opens an SDL window with an OpenGL ES 3 context and drives a World through it. Run repeats
 * Frame, which turns queued events into pointer, key and gamepad state, steps the world by the
 * measured time and copies the finished picture to the window; WaitForNextFrame then sleeps until
 * the next slot or event. Edges such as a press or a key stroke last from one pump to the next, so
 * the world steps once per pump. Impl owns the SDL objects and carries state between these stages:
 * what was shown, how long the loop idled, and the event that ended the idling.
 */
#include "engine/host/Host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/FramePacer.h"
#include "engine/host/GlxDispatchPreload.h"
#include "engine/host/KeepLibrariesLoaded.h"
#include "engine/host/ScreenInsets.h"
#include "engine/host/WindowFit.h"
#include "engine/log/Log.h"
#include "engine/render/Display.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlContextState.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// InjectFinger compares with the Host constant and PumpEvents with SDL's own; were they to differ,
// an injected mouse touch would pass the pump's filter and press the pointer.
static_assert(Host::kMouseTouchDevice == SDL_MOUSE_TOUCHID);

// Created only once the video subsystem runs, because the destructor quits that subsystem
// unconditionally. The other members are checked first, so Open can return early at any later step
// and leave the clean-up to it.
struct Host::Impl {
  // One scripted input. With `back` set the other two fields are ignored.
  struct Injected {
    bool back = false;
    Vec2 pixel{0, 0};
    bool pressed = false;
  };
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::deque<Injected> injected;
  // Paths pile up over several frames until TakeDroppedFiles collects them; the pump does not
  // clear them.
  std::vector<std::string> dropped;
  // Performance counter at the start of the last step; 0 means no step was taken yet.
  uint64_t lastCounter = 0;
  FramePacer pacer;
  bool vsync = false;  // the driver took a swap interval
  bool onDemand = false;
  bool exposed = false;    // the window was uncovered: show the last frame again
  bool presented = false;  // the last frame was drawn and shown
  int64_t framesDrawn = 0;
  double waited = 0;           // seconds spent idle on purpose since the last step
  GLsync lastFence = nullptr;  // the newest drawn frame's
  SDL_Event heldEvent{};       // the event that ended an idle wait, not yet handled
  bool held = false;
  // The context generation lastFence was made under. When the current one differs, the fence
  // belongs to a context that is gone, so it is neither waited for nor deleted.
  uint64_t fenceGeneration = 0;
  WindowPlacement windowed;  // last position and size outside fullscreen
  bool controllers = false;  // the controller layer started
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  // Index 0 is a valid device, so -1 stands for unplugged and the tests use >= 0.
  int virtualPad = -1;  // device index of the stand-in controller while plugged
  SDL_Joystick* virtualJoystick = nullptr;
  // The one finger that drives the pointer; other fingers of a multi-touch are left out.
  std::optional<std::pair<SDL_TouchID, SDL_FingerID>> finger;

  // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test covers both
  // modes.
  bool Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
  // Remembers where the window is while it is a plain window, for Placement().
  void NoteWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    // In these states SDL's answers would describe the screen or an unseen window and overwrite
    // the size to come back to.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  }

  ~Impl() {
    // The fence goes while its context still exists; handles of pads and of the virtual joystick
    // are closed before their subsystem quits.
    if (lastFence && fenceGeneration == GlContextState::Current()) glDeleteSync(lastFence);
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (virtualJoystick) SDL_JoystickClose(virtualJoystick);
    if (virtualPad >= 0) SDL_JoystickDetachVirtual(virtualPad);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The context goes before the window it draws to.
    if (context) {
      GlContextState::ContextDestroyed();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    // Matches the successful SDL_InitSubSystem in Open. SDL counts the users of a subsystem, so
    // others in the process keep theirs.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

namespace {
// `error` may be null; the log gets the message either way.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  Log::Error(message);
  return false;
}

// Named keys go by key code, letters by scan code. On an AZERTY keyboard the key in W's place
// reports the code for Z, matches nothing in the first switch and still becomes Key::W. A key in
// neither switch gives nullopt and is left out of held keys and strokes.
std::optional<Key> KeyOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    default:
      break;
  }
  // By place on the keyboard, so the same four keys turn the puzzle on every layout.
  switch (k.scancode) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    default:
      return std::nullopt;
  }
}

// The reverse of KeyOf, for InjectKey. The table is indexed by the value of Key, so its rows must
// keep the enum's order; a new Key needs its row at the same place. A value past the end yields an
// empty keysym, which KeyOf maps to nothing.
SDL_Keysym KeysymOf(Key key) {
  SDL_Keysym k{};
  const std::pair<SDL_Keycode, SDL_Scancode> table[] = {{SDLK_LEFT, SDL_SCANCODE_LEFT},
                                                        {SDLK_RIGHT, SDL_SCANCODE_RIGHT},
                                                        {SDLK_UP, SDL_SCANCODE_UP},
                                                        {SDLK_DOWN, SDL_SCANCODE_DOWN},
                                                        {SDLK_w, SDL_SCANCODE_W},
                                                        {SDLK_a, SDL_SCANCODE_A},
                                                        {SDLK_s, SDL_SCANCODE_S},
                                                        {SDLK_d, SDL_SCANCODE_D},
                                                        {SDLK_TAB, SDL_SCANCODE_TAB},
                                                        {SDLK_RETURN, SDL_SCANCODE_RETURN},
                                                        {SDLK_SPACE, SDL_SCANCODE_SPACE},
                                                        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
                                                        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
                                                        {SDLK_HOME, SDL_SCANCODE_HOME},
                                                        {SDLK_END, SDL_SCANCODE_END}};
  const size_t i = static_cast<size_t>(key);
  if (i < std::size(table)) {
    k.sym = table[i].first;
    k.scancode = table[i].second;
  }
  return k;
}

// Buttons without a GamepadButton, such as the stick clicks, give nullopt and raise no press.
std::optional<GamepadButton> ButtonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

// Indexed by the value of GamepadButton, so both orders must agree. PumpEvents runs through all
// values up to kGamepadButtonCount with it: a swapped row would make `held` and `pressed` name
// different buttons for the same key, as ButtonOf matches by name.
SDL_GameControllerButton SdlButtonOf(GamepadButton b) {
  constexpr SDL_GameControllerButton table[] = {SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_B,
                                                SDL_CONTROLLER_BUTTON_X,
                                                SDL_CONTROLLER_BUTTON_Y,
                                                SDL_CONTROLLER_BUTTON_BACK,
                                                SDL_CONTROLLER_BUTTON_START,
                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  const size_t i = static_cast<size_t>(b);
  return i < std::size(table) ? table[i] : SDL_CONTROLLER_BUTTON_INVALID;
}

// The raw range is lopsided: 32767 gives exactly 1, while -32768 gives about -1.00003 and is cut
// to -1.
float AxisValue(Sint16 v) { return std::max(-1.f, static_cast<float>(v) / 32767.f); }

// The usable area (without panels) of the display a window at (x, y) would open on: the one holding that
// point, else the first.
DisplayArea UsableAreaFor(std::optional<int> x, std::optional<int> y) {
  const int displays = SDL_GetNumVideoDisplays();
  DisplayArea first;
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
    // Without the usable part the whole display serves, panels included.
    if (SDL_GetDisplayUsableBounds(d, &usable) != 0) usable = bounds;
    const DisplayArea area{usable.x, usable.y, usable.w, usable.h};
    // The second test matters when display 0 could not be read and was skipped: the next readable
    // one then becomes the fallback.
    if (d == 0 || first.width == 0) first = area;
    // Both coordinates must be given. The far edges are exclusive: with two displays 1920 wide
    // side by side, x = 1920 belongs to the second. The test uses the full bounds, so a point
    // under a panel still finds its display.
    if (x && y && *x >= bounds.x && *x < bounds.x + bounds.w && *y >= bounds.y && *y < bounds.y + bounds.h) return area;
  }
  return first;
}
}  // namespace

// The order is fixed by SDL: environment and hints before the subsystems start, GL attributes
// before the window, the window before the context, the context before any GL call. A failure
// returns null after filling `error`.
std::unique_ptr<Host> Host::Open(const HostOptions& options, std::string* error) {
  // Overwrites a driver the user chose, unlike the application id below, which gives way to one
  // already set.
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Read by SDL's Wayland driver when it starts; a value the user set wins.
  if (!options.appId.empty()) setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  // Touches come as finger events; mouse clicks must not come back as touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Nothing to undo on this path: the start failed and no Impl exists yet whose destructor would
  // quit the subsystems.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Fail(error, std::string("Host: no display available (") + SDL_GetError() + ")");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // A hidden headless window never has the focus, without which SDL drops controller events.
  if (options.headless) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Controllers plugged in before the start arrive as added events at the first pump.
  impl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Not fatal: the game runs on without controllers, and PlugVirtualGamepad then refuses.
  if (!impl->controllers) Log::Warning(std::string("Host: no game controller support (") + SDL_GetError() + ")");
  // SDL reads these attributes when it creates the window and context; set later they would have
  // no effect on this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // With high DPI allowed the drawable can hold more pixels than the window has units, so the code
  // below keeps the two sizes apart and Screen reports their ratio.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  int width = std::max(1, options.width), height = std::max(1, options.height);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  bool fullscreen = options.fullscreen && !options.headless;
  // A headless window skips the fitting and keeps the size asked for, whatever display there is.
  if (!options.headless) {
    const DisplayArea usable = UsableAreaFor(options.x, options.y);
    const WindowFit fit = FitWindow(width, height, options.x, options.y, usable, options.fullscreenOnSmallDisplay);
    if (fit.width != width || fit.height != height)
      Log::Info("Host: a " + std::to_string(width) + "x" + std::to_string(height) + " window does not fit the " +
                std::to_string(usable.width) + "x" + std::to_string(usable.height) + " display; opening it at " +
                std::to_string(fit.width) + "x" + std::to_string(fit.height));
    width = fit.width;
    height = fit.height;
    // With no readable display the fitted position means nothing, so SDL's centring stays.
    if (usable.width > 0) {
      x = fit.x;
      y = fit.y;
    }
    // Either the caller asks for fullscreen or the fit decides on it for a small display.
    fullscreen = fullscreen || fit.fullscreen;
  }
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!impl->window) {
    Fail(error, std::string("Host: cannot open a window (") + SDL_GetError() + ")");
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Fail(error, std::string("Host: cannot create an OpenGL ES 3 context (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  PreloadGlxDispatch();   // before the first GL call
  KeepLibrariesLoaded();  // the driver is loaded by now
  GlContextState::ContextCreated();
#ifndef __EMSCRIPTEN__  // a browser's context is WebGL 2 (GL ES 3.0) once it exists
  // The version comes as ten times the major number plus the minor: 3.0 is 30, 3.2 is 32.
  if (epoxy_gl_version() < 30) {
    Fail(error, "Host: OpenGL ES 3.0 is not available (version " + std::to_string(epoxy_gl_version()) + ")");
    return nullptr;
  }
#endif
  // Vsync where the display gives it; FramePacer caps the rate where it does not.
  SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0);
  // Read back because the driver may refuse the request. Only with a swap interval in force may
  // the pacer use its shorter vsync interval; otherwise nothing but the pacer holds the rate.
  impl->vsync = !options.headless && SDL_GL_GetSwapInterval() != 0;
  // The planned placement, replaced by the real one in NoteWindowed below. It stays as it is when
  // the window opens fullscreen, so Placement still has a window size to give.
  impl->windowed = {x, y, width, height, false};
  // Headless runs do not draw on demand, whatever the options ask.
  impl->onDemand = options.drawOnDemand && !options.headless;
  // A centred window's place is only known once it exists.
  if (x == static_cast<int>(SDL_WINDOWPOS_CENTERED) || y == static_cast<int>(SDL_WINDOWPOS_CENTERED))
    SDL_GetWindowPosition(impl->window, &impl->windowed.x, &impl->windowed.y);
  impl->NoteWindowed();
  // glGetString returns null on an error, hence the question marks in the log line.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("Host: ") + (options.headless ? "headless " : "") + (version ? version : "?") + " on " +
            (renderer ? renderer : "?"));
  return std::unique_ptr<Host>(new Host(options, std::move(impl)));
}

Host::Host(const HostOptions& options, std::unique_ptr<Impl> impl) : options_(options), impl_(std::move(impl)) {}

// Defined here, where Impl is complete; its deletion could not compile where Impl is only
// declared.
Host::~Host() = default;

// Takes the Display and RenderSystem the world already has and adds the missing ones. The host
// borrows all three pointers, so the world has to stay alive for as long as the host uses it.
void Host::Attach(World& world) {
  world_ = &world;
  display_ = world.GetSystem<Display>();
  if (!display_) display_ = &world.AddSystem<Display>();
  // Filled in at once, so code that reads the screen size before the first pump finds the real
  // one.
  display_->screen = Screen();
  renderer_ = world.GetSystem<RenderSystem>();
  // The sample count applies only to a renderer created here; one the world brought keeps its own.
  if (!renderer_) renderer_ = &world.AddSystem<RenderSystem>(std::max(1, options_.msaaSamples));
  renderer_->SetDrawOnDemand(impl_->onDemand);
  world.SetFramesOnDemand(impl_->onDemand);
}

// Headless windows are created hidden, so they are left out; otherwise a headless run would count
// as hidden throughout.
bool Host::WindowHidden() const {
  return !options_.headless && (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool Host::DrewLastFrame() const { return impl_->presented; }

int64_t Host::FramesDrawn() const { return impl_->framesDrawn; }

// Width and height are in pixels, SDL's window size in window units. A 1280 wide window with a
// 2560 pixel drawable gives a dpiScale of 2.
ScreenInfo Host::Screen() const {
  ScreenInfo s;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
  // Falls back to the window's own size while no drawable size is known, which makes the scale 1.
  if (s.width <= 0 || s.height <= 0) {
    s.width = ww;
    s.height = wh;
  }
  s.dpiScale = ww > 0 ? static_cast<float>(s.width) / static_cast<float>(ww) : 1.f;
  s.safeArea = SafeAreaFromInsets(s.width, s.height, PlatformScreenInsets(), s.dpiScale);
  return s;
}

// Edges are raised on a change of state and stay up until the next pump. A press and release
// within one pump leave `down` and `up` both true and `pressed` false, so a quick click is not
// lost; a repeated press raises no second `down`.
void Host::ApplyPointer(const Vec2& pixel, bool pressed) {
  pointer_.position = pixel;
  if (pressed && !pointer_.pressed) pointer_.down = true;
  if (!pressed && pointer_.pressed) pointer_.up = true;
  pointer_.pressed = pressed;
}

// Applied at the next pump, after SDL's own events. The queue also keeps WaitForNextFrame from
// idling, since SDL's event wait knows nothing of it.
void Host::InjectPointer(const Vec2& pixel, bool pressed) { impl_->injected.push_back({false, pixel, pressed}); }

void Host::InjectBack() { impl_->injected.push_back({true, {}, false}); }

// Empties the list while returning it, so a path is handed out once.
std::vector<std::string> Host::TakeDroppedFiles() { return std::exchange(impl_->dropped, {}); }

void Host::InjectDroppedFile(const std::string& path) { impl_->dropped.push_back(path); }
// Goes through SDL's queue, so the key takes the same way through KeyOf, `held` and `strokes` as a
// real one at the next pump. The key stays held until an injected release.
void Host::InjectKey(Key key, bool down, bool shift) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = SDL_GetWindowID(impl_->window);
  e.key.keysym = KeysymOf(key);
  // After the line above, which replaces the whole keysym and would wipe the modifier.
  e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
  SDL_PushEvent(&e);
}

// Takes pixels counted from the bottom left and sends SDL's fractions counted from the top left.
// On a 1000 x 500 screen, (250, 100) becomes x = 0.25 and y = 1 - 0.2 = 0.8; the pump's fromTouch
// turns that back into (250, 100).
void Host::InjectFinger(const Vec2& pixel, FingerPhase phase, int64_t finger, int64_t touchDevice) {
  const ScreenInfo screen = Screen();
  SDL_Event e{};
  e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = touchDevice;
  e.tfinger.fingerId = finger;
  e.tfinger.x = pixel.x / static_cast<float>(std::max(1, screen.width));
  e.tfinger.y = 1.f - pixel.y / static_cast<float>(std::max(1, screen.height));
  e.tfinger.pressure = phase == FingerPhase::Up ? 0.f : 1.f;
  e.tfinger.windowID = SDL_GetWindowID(impl_->window);
  SDL_PushEvent(&e);
  // Only finger 0 gets a mouse twin. A touch that itself comes from the mouse device gets none.
  if (touchDevice == kMouseTouchDevice || finger != 0) return;
  // A touch screen also reports each touch as the mouse, marked as such; the pump must not take it twice.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_Event m{};
  // Mouse events count in window units from the top left, so the fractions are scaled by the
  // window size, not the pixel size: 0.25 of a 500 wide window is 125.
  const int mx = static_cast<int>(e.tfinger.x * static_cast<float>(ww));
  const int my = static_cast<int>(e.tfinger.y * static_cast<float>(wh));
  if (phase == FingerPhase::Move) {
    m.type = SDL_MOUSEMOTION;
    m.motion.which = SDL_TOUCH_MOUSEID;
    m.motion.windowID = e.tfinger.windowID;
    m.motion.x = mx;
    m.motion.y = my;
  } else {
    m.type = phase == FingerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.windowID = e.tfinger.windowID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.state = phase == FingerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
    m.button.clicks = 1;
    m.button.x = mx;
    m.button.y = my;
  }
  SDL_PushEvent(&m);
}

// Plugging in attaches a device to SDL, which announces it like a real one; the pump then opens it
// on that event. A second plug keeps the device already there, and unplugging with none attached
// changes nothing.
bool Host::PlugVirtualGamepad(bool plugged) {
  if (!impl_->controllers) return false;
  if (!plugged) {
    // Our handle is closed before the device under it is detached.
    if (impl_->virtualJoystick) SDL_JoystickClose(impl_->virtualJoystick);
    impl_->virtualJoystick = nullptr;
    if (impl_->virtualPad >= 0) SDL_JoystickDetachVirtual(impl_->virtualPad);
    impl_->virtualPad = -1;
    return true;
  }
  if (impl_->virtualPad >= 0) return true;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Declaring SDL's full set of axes and buttons lets the two setters below use the controller
  // constants as raw joystick indices.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Vantora virtual controller";
  impl_->virtualPad = SDL_JoystickAttachVirtualEx(&desc);
  if (impl_->virtualPad < 0) {
    Log::Error(std::string("Host: cannot plug the virtual controller (") + SDL_GetError() + ")");
    return false;
  }
  // A handle of our own sets its buttons; the controller layer opens it as any other on the added event.
  impl_->virtualJoystick = SDL_JoystickOpen(impl_->virtualPad);
  return impl_->virtualJoystick != nullptr;
}

// Sets the raw state of the virtual device; without one plugged in the call does nothing. The game
// sees the change through the next pump.
void Host::SetVirtualGamepadButton(GamepadButton button, bool down) {
  if (impl_->virtualJoystick) SDL_JoystickSetVirtualButton(impl_->virtualJoystick, SdlButtonOf(button), down ? 1 : 0);
}

void Host::SetVirtualGamepadStick(const Vec2& value) {
  if (!impl_->virtualJoystick) return;
  // Clamped first, because 2 x 32767 would not fit in 16 bits. 0.5 becomes 16383 and -1 becomes
  // -32767.
  auto raw = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.f, 1.f) * 32767.f); };
  SDL_JoystickSetVirtualAxis(impl_->virtualJoystick, SDL_CONTROLLER_AXIS_LEFTX, raw(value.x));
  // SDL's stick y grows downwards and ours upwards; OnControllerEvent flips it back.
  SDL_JoystickSetVirtualAxis(impl_->virtualJoystick, SDL_CONTROLLER_AXIS_LEFTY, raw(-value.y));
}

// The argument must point to an SDL_Event. Connections and edges are kept here, while `held` is
// read from the open pads at the end of the pump.
void Host::OnControllerEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event `which` is a device index, in a removed event an instance id. The map
      // therefore uses the instance id, asked from the opened controller.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (impl_->pads.count(id)) {
        // SDL counts the opens of a controller, so this close gives back only the second one and
        // the stored handle stays valid.
        SDL_GameControllerClose(pad);  // already open: the start-up scan and the event both announce it
        break;
      }
      impl_->pads[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Log::Info(std::string("Host: controller connected: ") + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = impl_->pads.find(e.cdevice.which);
      if (it == impl_->pads.end()) break;
      SDL_GameControllerClose(it->second);
      impl_->pads.erase(it);
      Log::Info("Host: controller disconnected");
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Only the press edge is stored. A button tapped and released within one pump still shows in
      // `pressed`, though `held` never sees it. A release needs nothing here.
      if (const auto b = ButtonOf(e.cbutton.button)) {
        const size_t i = static_cast<size_t>(*b);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) gamepad_.pressed.set(i);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // One stick is shared by all controllers: the latest motion wins and lasts until the next
      // one.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) gamepad_.leftStick.x = AxisValue(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) gamepad_.leftStick.y = -AxisValue(e.caxis.value);
      break;
    default:
      break;
  }
}

// Gathers a frame's input in a fixed order: the held event, SDL's queue, injected input, then the
// controllers' button state. The result is copied to the Display system, and a pause change is
// sent last.
void Host::PumpEvents() {
  // Only what belongs to a single frame is cleared. Position, pressed state, held keys and the
  // stick carry over until an event changes them.
  pointer_.down = pointer_.up = false;
  pointer_.scroll = {0, 0};
  backPressed_ = false;
  keys_.strokes.clear();
  gamepad_.pressed.reset();
  const ScreenInfo screen = Screen();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  // Pixels per window unit, with 1 as the least divisor so an empty window does not divide by
  // zero.
  const float sx = static_cast<float>(screen.width) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(screen.height) / static_cast<float>(std::max(1, wh));
  // Window y runs down, pointer y runs up. With a 1440 pixel drawable over a 720 unit window,
  // mouse y 100 gives 1440 - 200 = 1240.
  auto fromWindow = [&](float x, float y) { return Vec2(x * sx, static_cast<float>(screen.height) - y * sy); };
  auto fromTouch = [&](float x, float y) {
    return Vec2(x * static_cast<float>(screen.width), (1.f - y) * static_cast<float>(screen.height));
  };
  // Holds the last pause or resume of this pump. A focus loss and return within one pump cancel
  // out and no pause is sent.
  std::optional<bool> pause;

  auto handle = [&](const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Stays set: Frame then returns false without stepping the world, and Run ends.
        quit_ = true;
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          impl_->dropped.emplace_back(e.drop.file);
          // SDL allocates the path and leaves freeing it to the receiver.
          SDL_free(e.drop.file);
        }
        break;
      case SDL_KEYDOWN:
        // Repeats are left out, so holding Escape or the Android back key counts as one press; F11
        // likewise toggles once.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) backPressed_ = true;
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (const auto key = KeyOf(e.key.keysym)) {
          keys_.held.set(static_cast<size_t>(*key));
          // Strokes keep the key's repeats, marked as such, so a held arrow key can go on moving a
          // selection.
          keys_.strokes.push_back({*key, e.key.repeat != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0});
        }
        // Taken from the event's modifiers, so either shift key counts, on the press as well as on
        // the release.
        keys_.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        break;
      case SDL_KEYUP:
        if (const auto key = KeyOf(e.key.keysym)) keys_.held.reset(static_cast<size_t>(*key));
        keys_.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        OnControllerEvent(&e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; take them from there only.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          ApplyPointer(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                       e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer_.position = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        // Several wheel events in one pump add up.
        pointer_.scroll += Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse posing as a finger
        const std::pair<SDL_TouchID, SDL_FingerID> id{e.tfinger.touchId, e.tfinger.fingerId};
        // The first finger down owns the pointer until it lifts. If finger 2 is still down by
        // then, its moves and its release are ignored, as no finger owns the pointer; the next
        // finger to go down takes it.
        if (e.type == SDL_FINGERDOWN && !impl_->finger) impl_->finger = id;
        if (impl_->finger != id) break;  // a second finger neither presses nor moves the pointer
        const Vec2 at = fromTouch(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERMOTION) {
          pointer_.position = at;
        } else {
          ApplyPointer(at, e.type == SDL_FINGERDOWN);
          // Freed after ApplyPointer has raised the `up` edge, so the next touch starts a fresh
          // press.
          if (e.type == SDL_FINGERUP) impl_->finger.reset();
        }
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        pause = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause = false;
        break;
      case SDL_WINDOWEVENT:
        // Lets EndFrame show the last picture again even when the world draws nothing new.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) impl_->exposed = true;
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN)
          Log::Info(std::string("Host: window ") + (e.window.event == SDL_WINDOWEVENT_HIDDEN ? "hidden" : "shown") +
                    " (" + std::to_string(impl_->framesDrawn) + " frames drawn)");
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          impl_->NoteWindowed();
        // Losing the focus pauses too, although the window may still be visible.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pause = false;
        break;
      default:
        break;
    }
  };
  // The event that ended an idle wait comes first, as it came first.
  if (impl_->held) {
    impl_->held = false;
    handle(impl_->heldEvent);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Drained whole, so an injected press and release meant for two frames need a pump between them.
  // Coming last, injected input decides the pointer state of the frame.
  while (!impl_->injected.empty()) {
    const Impl::Injected in = impl_->injected.front();
    impl_->injected.pop_front();
    if (in.back) {
      backPressed_ = true;
    } else {
      ApplyPointer(in.pixel, in.pressed);
    }
  }
  // Every connected controller's buttons together; the state is read rather than summed from events, so a
  // controller pulled out with a button down lets it go.
  gamepad_.connected = static_cast<int>(impl_->pads.size());
  gamepad_.held.reset();
  for (const auto& [id, pad] : impl_->pads)
    for (size_t b = 0; b < kGamepadButtonCount; ++b)
      if (SDL_GameControllerGetButton(pad, SdlButtonOf(static_cast<GamepadButton>(b)))) gamepad_.held.set(b);
  // The stick keeps its last reported value, so it is centred once no controller is left to move
  // it.
  if (impl_->pads.empty()) gamepad_.leftStick = {0, 0};
  // Copies, so everything in the coming step reads the same input. Before a world is attached
  // there is no display, and the carried-over state waits for the next pump.
  if (display_) {
    display_->screen = screen;
    display_->pointer = pointer_;
    display_->backPressed = backPressed_;
    display_->keys = keys_;
    display_->gamepad = gamepad_;
  }
  // Sent only on a change, and after the display has the new input. The host just tells the world;
  // Frame goes on stepping it while paused.
  if (pause && *pause != paused_) {
    paused_ = *pause;
    if (world_) world_->SendPause(paused_);
  }
}

// Shows the picture the renderer left in its own target, then keeps the GPU from falling behind.
// Must follow the step, whose render phase decides whether there is a new picture.
void Host::EndFrame() {
  impl_->presented = false;
  if (!renderer_) return;
  const bool drew = renderer_->DrewLastFrame();
  bool shown = false;
  // An uncovered window gets the old picture again without a redraw; a hidden one keeps `exposed`
  // set for when it can be seen.
  if (!options_.headless && (drew || impl_->exposed) && !WindowHidden()) {
    RenderTexture& screen = renderer_->ScreenTarget();
    const ScreenInfo s = Screen();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target sizes are given apart, as the window may have been resized since the
    // picture was rendered; with equal sizes each pixel is copied unchanged.
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(impl_->window);
    impl_->exposed = false;
    shown = true;
  }
  // Taken from `drew`, not `shown`: repeating an old picture is no change and must not keep the
  // loop from idling.
  impl_->presented = drew;
  if (drew) ++impl_->framesDrawn;
  if (!drew && !shown) return;
#ifdef __EMSCRIPTEN__
  // The browser hands out one animation frame after the last was shown, so nothing queues; and WebGL waits on
  // a fence for no time at all (a longer wait is an error every frame).
  return;
#endif
  // The driver may queue whole frames (and their buffers) without limit when nothing waits for them: wait
  // for the one before this, so at most one frame is in flight behind the one being drawn.
  const uint64_t generation = GlContextState::Current();
  if (generation == 0) return;
  // Placed behind this frame's commands before the wait for the older fence. After drawing frame 3
  // the loop waits for frame 2, so only frame 3 can still be queued when frame 4 begins.
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (impl_->lastFence && impl_->fenceGeneration == generation) {
    constexpr GLuint64 kSecond = 1'000'000'000;
    // The flush bit sends the pending commands off, without which the fence might not be reached.
    // The timeout is in nanoseconds: a stuck driver holds the loop for a second at most.
    glClientWaitSync(impl_->lastFence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(impl_->lastFence);
  }
  impl_->lastFence = fence;
  impl_->fenceGeneration = generation;
}

// Input is pumped before the step, so it takes effect in the same frame. Returns false on quit, in
// which case neither the step nor the drawing happens.
bool Host::Frame(World& world) {
  if (world_ != &world) Attach(world);
  PumpEvents();
  if (quit_) return false;
  // Attach has set the renderer by now. Asked every frame, as the pump may just have handled a
  // minimise or a restore.
  if (!options_.headless) renderer_->SetSuspended(WindowHidden());
  world.Step(NextStep());
  EndFrame();
  return true;
}

// Waits in one of two ways: a short sleep to the pacer's next slot while something moves, or a
// wait for events while nothing does. Only the second counts as idle time for NextStep.
void Host::WaitForNextFrame() {
#ifdef __EMSCRIPTEN__
  return;  // the browser paces frames (its animation frame); sleeping here would stall the page
#endif
  if (options_.headless) return;
  using Clock = std::chrono::steady_clock;
  const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  const bool hidden = WindowHidden();
  // The longest idle wait. A hidden window uses it whole, whatever frame time the world asks for.
  double idleFor = kIdleHeartbeat;
  if (!hidden) {
    // Game time runs with the clock in a window, so the wanted frame is that far after the last step began.
    const double sinceStep = impl_->lastCounter == 0
                                 ? 0.0
                                 : static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastCounter) /
                                       static_cast<double>(SDL_GetPerformanceFrequency());
    // Say the last step left game time at 10.0, the next frame is wanted at 10.5 and 0.1 s have
    // passed since: 0.4 s remain. Infinity stays infinity and is cut to the heartbeat below.
    const double wantedIn = world_ ? world_->NextFrameWanted() - world_->GetTime().time - sinceStep : 0.0;
    // A frame that drew is followed by another at the display's pace, so idling starts only after
    // a frame without a change.
    const bool busy = !impl_->onDemand || impl_->presented || !impl_->injected.empty() || !world_;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    // 0 stands for unknown, for which IntervalFor falls back to 60 Hz.
    const double refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.0;
    const double interval = FramePacer::IntervalFor(refresh, false, impl_->vsync);
    // At 60 Hz without vsync the interval is about 16.7 ms: a frame wanted in 5 ms is paced, one
    // wanted in 400 ms lets the loop idle.
    if (busy || wantedIn < interval) {
      const double startAt = impl_->pacer.NextFrameAt(now, interval);
      // No sleep when the frame ran late, as the pacer then answers with `now` itself.
      if (startAt > now) std::this_thread::sleep_for(std::chrono::duration<double>(startAt - now));
      return;
    }
    idleFor = std::min(idleFor, wantedIn);
  }
  // Nothing moves: sleep until an event arrives (held for PumpEvents) or the wake-up is due.
  const auto from = Clock::now();
  // Rounded up so the wake-up does not come just before the wanted time: 33.3 ms becomes 34.
  const int timeoutMs = static_cast<int>(std::ceil(idleFor * 1000.0));
  // An event still held from an earlier wait skips this one, since waiting again would overwrite
  // it.
  if (!impl_->held) impl_->held = SDL_WaitEventTimeout(&impl_->heldEvent, timeoutMs) == 1;
  impl_->waited += std::chrono::duration<double>(Clock::now() - from).count();
}

void Host::SetIcon(const WindowIcon& icon) {
  // Expects tightly packed rows of four bytes per pixel: a 32 x 32 icon needs exactly 4096 bytes.
  // With fewer, SDL would read past the end of the buffer.
  if (icon.width <= 0 || icon.height <= 0 || icon.rgba.size() != static_cast<size_t>(icon.width) * icon.height * 4) {
    Log::Warning("Host: window icon refused (" + std::to_string(icon.width) + "x" + std::to_string(icon.height) +
                 " with " + std::to_string(icon.rgba.size()) + " bytes)");
    return;
  }
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning(std::string("Host: window icon refused (") + SDL_GetError() + ")");
    return;
  }
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void Host::ToggleFullscreen() {
  if (options_.headless) return;
  const bool on = !impl_->Fullscreen();
  // Before the switch, because afterwards the window has the screen's size.
  if (on) impl_->NoteWindowed();
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Host: fullscreen could not change (") + SDL_GetError() + ")");
}

// Pairs the last plain window with the present fullscreen state, so a window reopened in
// fullscreen still has a size to return to. Headless runs have no placement.
std::optional<WindowPlacement> Host::Placement() const {
  if (options_.headless) return std::nullopt;
  WindowPlacement p = impl_->windowed;
  p.fullscreen = impl_->Fullscreen();
  return p;
}

bool Host::Screenshot(const std::string& path) {
  if (!renderer_) {
    Log::Error("Screenshot \"" + path + "\" not taken: no world is attached to the host");
    return false;
  }
  // After skipped frames the buffer may hold an older picture (a hidden window draws nothing): draw it now.
  if (impl_->onDemand && !renderer_->DrewLastFrame() && world_) renderer_->Redraw(*world_);
  // Returns false as well when the file cannot be written.
  return WritePng(renderer_->ReadScreen(), path);
}

// Measures from the start of one step to the start of the next, so call it once per frame. A fixed
// step overrides the clock; headless runs and the first frame take 1/60 s.
float Host::NextStep() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t last = impl_->lastCounter;
  // Stored before any return, because WaitForNextFrame measures from it too.
  impl_->lastCounter = now;
  if (options_.fixedStep) return *options_.fixedStep;
  const double waited = impl_->waited;
  // Used up by this step, so the same wait is not counted twice.
  impl_->waited = 0;
  if (options_.headless || last == 0) return 1.f / 60.f;
  const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
  // A stall (a dragged window, a slow load) counts as at most 0.1 s; time spent idle on purpose counts whole,
  // so game time keeps to the clock across the waits of frames on demand.
  const double idle = std::clamp(waited, 0.0, std::max(dt, 0.0));
  // After 2.05 s with 2.0 s idle the step is 0.05 + 2.0 = 2.05; after a 3 s stall without idling
  // it is 0.1. Idle time is capped at dt above, so the step cannot exceed the time that passed.
  return static_cast<float>(std::clamp(dt - idle, 0.0, 0.1) + idle);
}

// Returns the number of frames run by this call. The limits are checked before a frame, so a
// maxFrames of 0 runs none, and maxSeconds is compared with game time, not with the wall clock.
int64_t Host::Run(World& world, const RunLimits& limits, const std::function<bool(World&)>& perFrame) {
  // Always: a new world may sit at the address of one that is gone.
  Attach(world);
  int64_t frames = 0;
  while (!quit_) {
    if (limits.maxFrames && frames >= *limits.maxFrames) break;
    if (limits.maxSeconds && world.GetTime().time >= *limits.maxSeconds) break;
    if (!Frame(world)) break;
    ++frames;
    // Called once the frame has been shown; returning false stops the loop with that frame already
    // counted.
    if (perFrame && !perFrame(world)) break;
    WaitForNextFrame();
  }
  return frames;
}

}  // namespace engine
