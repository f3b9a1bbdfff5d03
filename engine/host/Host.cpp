#include "engine/host/Host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <thread>

#include "engine/core/World.h"
#include "engine/host/FramePacer.h"
#include "engine/host/KeepLibrariesLoaded.h"
#include "engine/host/WindowFit.h"
#include "engine/log/Log.h"
#include "engine/render/Display.h"
#include "engine/render/GlContextState.h"
#include "engine/render/RenderSystem.h"

namespace engine {

struct Host::Impl {
  struct Injected {
    bool back = false;
    Vec2 pixel{0, 0};
    bool pressed = false;
  };
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::deque<Injected> injected;
  uint64_t lastCounter = 0;
  FramePacer pacer;
  bool vsync = false;  // the driver took a swap interval
  bool onDemand = false;
  bool exposed = false;         // the window was uncovered: show the last frame again
  bool presented = false;       // the last frame was drawn and shown
  int64_t framesDrawn = 0;
  double waited = 0;            // seconds spent idle on purpose since the last step
  GLsync lastFence = nullptr;   // the newest drawn frame's
  SDL_Event heldEvent{};        // the event that ended an idle wait, not yet handled
  bool held = false;
  uint64_t fenceGeneration = 0;
  WindowPlacement windowed;  // last position and size outside fullscreen

  bool Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }
  // Remembers where the window is while it is a plain window, for Placement().
  void NoteWindowed() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  }

  ~Impl() {
    if (lastFence && fenceGeneration == GlContextState::Current()) glDeleteSync(lastFence);
    if (context) {
      GlContextState::ContextDestroyed();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

namespace {
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  Log::Error(message);
  return false;
}

// The usable area (without panels) of the display a window at (x, y) would open on: the one holding that
// point, else the first.
DisplayArea UsableAreaFor(std::optional<int> x, std::optional<int> y) {
  const int displays = SDL_GetNumVideoDisplays();
  DisplayArea first;
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(d, &usable) != 0) usable = bounds;
    const DisplayArea area{usable.x, usable.y, usable.w, usable.h};
    if (d == 0 || first.width == 0) first = area;
    if (x && y && *x >= bounds.x && *x < bounds.x + bounds.w && *y >= bounds.y && *y < bounds.y + bounds.h)
      return area;
  }
  return first;
}
}  // namespace

std::unique_ptr<Host> Host::Open(const HostOptions& options, std::string* error) {
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Read by SDL's Wayland driver when it starts; a value the user set wins.
  if (!options.appId.empty()) setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Fail(error, std::string("Host: no display available (") + SDL_GetError() + ")");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  int width = std::max(1, options.width), height = std::max(1, options.height);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  bool fullscreen = options.fullscreen && !options.headless;
  if (!options.headless) {
    const DisplayArea usable = UsableAreaFor(options.x, options.y);
    const WindowFit fit = FitWindow(width, height, options.x, options.y, usable, options.fullscreenOnSmallDisplay);
    if (fit.width != width || fit.height != height)
      Log::Info("Host: a " + std::to_string(width) + "x" + std::to_string(height) + " window does not fit the " +
                std::to_string(usable.width) + "x" + std::to_string(usable.height) + " display; opening it at " +
                std::to_string(fit.width) + "x" + std::to_string(fit.height));
    width = fit.width;
    height = fit.height;
    if (usable.width > 0) {
      x = fit.x;
      y = fit.y;
    }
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
  KeepLibrariesLoaded();  // the driver is loaded by now
  GlContextState::ContextCreated();
  if (epoxy_gl_version() < 30) {
    Fail(error, "Host: OpenGL ES 3.0 is not available (version " + std::to_string(epoxy_gl_version()) + ")");
    return nullptr;
  }
  // Vsync where the display gives it; FramePacer caps the rate where it does not.
  SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0);
  impl->vsync = !options.headless && SDL_GL_GetSwapInterval() != 0;
  impl->windowed = {x, y, width, height, false};
  impl->onDemand = options.drawOnDemand && !options.headless;
  // A centred window's place is only known once it exists.
  if (x == static_cast<int>(SDL_WINDOWPOS_CENTERED) || y == static_cast<int>(SDL_WINDOWPOS_CENTERED))
    SDL_GetWindowPosition(impl->window, &impl->windowed.x, &impl->windowed.y);
  impl->NoteWindowed();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("Host: ") + (options.headless ? "headless " : "") + (version ? version : "?") + " on " +
            (renderer ? renderer : "?"));
  return std::unique_ptr<Host>(new Host(options, std::move(impl)));
}

Host::Host(const HostOptions& options, std::unique_ptr<Impl> impl) : options_(options), impl_(std::move(impl)) {}

Host::~Host() = default;

void Host::Attach(World& world) {
  world_ = &world;
  display_ = world.GetSystem<Display>();
  if (!display_) display_ = &world.AddSystem<Display>();
  display_->screen = Screen();
  renderer_ = world.GetSystem<RenderSystem>();
  if (!renderer_) renderer_ = &world.AddSystem<RenderSystem>(std::max(1, options_.msaaSamples));
  renderer_->SetDrawOnDemand(impl_->onDemand);
  world.SetFramesOnDemand(impl_->onDemand);
}

bool Host::WindowHidden() const {
  return !options_.headless && (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool Host::DrewLastFrame() const { return impl_->presented; }

int64_t Host::FramesDrawn() const { return impl_->framesDrawn; }

ScreenInfo Host::Screen() const {
  ScreenInfo s;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
  if (s.width <= 0 || s.height <= 0) {
    s.width = ww;
    s.height = wh;
  }
  s.dpiScale = ww > 0 ? static_cast<float>(s.width) / static_cast<float>(ww) : 1.f;
  return s;
}

void Host::ApplyPointer(const Vec2& pixel, bool pressed) {
  pointer_.position = pixel;
  if (pressed && !pointer_.pressed) pointer_.down = true;
  if (!pressed && pointer_.pressed) pointer_.up = true;
  pointer_.pressed = pressed;
}

void Host::InjectPointer(const Vec2& pixel, bool pressed) { impl_->injected.push_back({false, pixel, pressed}); }

void Host::InjectBack() { impl_->injected.push_back({true, {}, false}); }

void Host::PumpEvents() {
  pointer_.down = pointer_.up = false;
  pointer_.scroll = {0, 0};
  backPressed_ = false;
  const ScreenInfo screen = Screen();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  const float sx = static_cast<float>(screen.width) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(screen.height) / static_cast<float>(std::max(1, wh));
  auto fromWindow = [&](float x, float y) { return Vec2(x * sx, static_cast<float>(screen.height) - y * sy); };
  auto fromTouch = [&](float x, float y) {
    return Vec2(x * static_cast<float>(screen.width), (1.f - y) * static_cast<float>(screen.height));
  };
  std::optional<bool> pause;

  auto handle = [&](const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          backPressed_ = true;
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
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
        pointer_.scroll += Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        ApplyPointer(fromTouch(e.tfinger.x, e.tfinger.y), e.type == SDL_FINGERDOWN);
        break;
      case SDL_FINGERMOTION:
        pointer_.position = fromTouch(e.tfinger.x, e.tfinger.y);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        pause = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          impl_->exposed = true;
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN)
          Log::Info(std::string("Host: window ") + (e.window.event == SDL_WINDOWEVENT_HIDDEN ? "hidden" : "shown") +
                    " (" + std::to_string(impl_->framesDrawn) + " frames drawn)");
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          impl_->NoteWindowed();
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          pause = false;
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
  while (!impl_->injected.empty()) {
    const Impl::Injected in = impl_->injected.front();
    impl_->injected.pop_front();
    if (in.back) {
      backPressed_ = true;
    } else {
      ApplyPointer(in.pixel, in.pressed);
    }
  }
  if (display_) {
    display_->screen = screen;
    display_->pointer = pointer_;
    display_->backPressed = backPressed_;
  }
  if (pause && *pause != paused_) {
    paused_ = *pause;
    if (world_) world_->SendPause(paused_);
  }
}

void Host::EndFrame() {
  impl_->presented = false;
  if (!renderer_) return;
  const bool drew = renderer_->DrewLastFrame();
  bool shown = false;
  if (!options_.headless && (drew || impl_->exposed) && !WindowHidden()) {
    RenderTexture& screen = renderer_->ScreenTarget();
    const ScreenInfo s = Screen();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.ResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(impl_->window);
    impl_->exposed = false;
    shown = true;
  }
  impl_->presented = drew;
  if (drew) ++impl_->framesDrawn;
  if (!drew && !shown) return;
  // The driver may queue whole frames (and their buffers) without limit when nothing waits for them: wait
  // for the one before this, so at most one frame is in flight behind the one being drawn.
  const uint64_t generation = GlContextState::Current();
  if (generation == 0) return;
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (impl_->lastFence && impl_->fenceGeneration == generation) {
    constexpr GLuint64 kSecond = 1'000'000'000;
    glClientWaitSync(impl_->lastFence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(impl_->lastFence);
  }
  impl_->lastFence = fence;
  impl_->fenceGeneration = generation;
}

bool Host::Frame(World& world) {
  if (world_ != &world) Attach(world);
  PumpEvents();
  if (quit_) return false;
  if (!options_.headless) renderer_->SetSuspended(WindowHidden());
  world.Step(NextStep());
  EndFrame();
  return true;
}

void Host::WaitForNextFrame() {
  if (options_.headless) return;
  using Clock = std::chrono::steady_clock;
  const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  const bool hidden = WindowHidden();
  double idleFor = kIdleHeartbeat;
  if (!hidden) {
    // Game time runs with the clock in a window, so the wanted frame is that far after the last step began.
    const double sinceStep = impl_->lastCounter == 0 ? 0.0
        : static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastCounter) /
              static_cast<double>(SDL_GetPerformanceFrequency());
    const double wantedIn = world_ ? world_->NextFrameWanted() - world_->GetTime().time - sinceStep : 0.0;
    const bool busy = !impl_->onDemand || impl_->presented || !impl_->injected.empty() || !world_;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    const double refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.0;
    const double interval = FramePacer::IntervalFor(refresh, false, impl_->vsync);
    if (busy || wantedIn < interval) {
      const double startAt = impl_->pacer.NextFrameAt(now, interval);
      if (startAt > now) std::this_thread::sleep_for(std::chrono::duration<double>(startAt - now));
      return;
    }
    idleFor = std::min(idleFor, wantedIn);
  }
  // Nothing moves: sleep until an event arrives (held for PumpEvents) or the wake-up is due.
  const auto from = Clock::now();
  const int timeoutMs = static_cast<int>(std::ceil(idleFor * 1000.0));
  if (!impl_->held) impl_->held = SDL_WaitEventTimeout(&impl_->heldEvent, timeoutMs) == 1;
  impl_->waited += std::chrono::duration<double>(Clock::now() - from).count();
}

void Host::SetIcon(const WindowIcon& icon) {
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
  if (on) impl_->NoteWindowed();
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Host: fullscreen could not change (") + SDL_GetError() + ")");
}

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
  return WritePng(renderer_->ReadScreen(), path);
}

float Host::NextStep() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t last = impl_->lastCounter;
  impl_->lastCounter = now;
  if (options_.fixedStep) return *options_.fixedStep;
  const double waited = impl_->waited;
  impl_->waited = 0;
  if (options_.headless || last == 0) return 1.f / 60.f;
  const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
  // A stall (a dragged window, a slow load) counts as at most 0.1 s; time spent idle on purpose counts whole,
  // so game time keeps to the clock across the waits of frames on demand.
  const double idle = std::clamp(waited, 0.0, std::max(dt, 0.0));
  return static_cast<float>(std::clamp(dt - idle, 0.0, 0.1) + idle);
}

int64_t Host::Run(World& world, const RunLimits& limits, const std::function<bool(World&)>& perFrame) {
  // Always: a new world may sit at the address of one that is gone.
  Attach(world);
  int64_t frames = 0;
  while (!quit_) {
    if (limits.maxFrames && frames >= *limits.maxFrames) break;
    if (limits.maxSeconds && world.GetTime().time >= *limits.maxSeconds) break;
    if (!Frame(world)) break;
    ++frames;
    if (perFrame && !perFrame(world)) break;
    WaitForNextFrame();
  }
  return frames;
}

}  // namespace engine
