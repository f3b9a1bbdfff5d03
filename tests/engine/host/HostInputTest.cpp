// Touches, keys and controllers through the window system's own event queue, as a player's would arrive.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/host/Host.h"
#include "engine/input/PointerInput.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {
namespace {

class HostInputTest : public HeadlessGlTest {
 protected:
  Host& H() { return *host_; }
  // One frame: events, then the world's input step.
  void Frame() {
    H().PumpEvents();
    W().Step(1.f / 60);
  }
};

// One finger drives the pointer: its own press, moves and release; a second finger, and the mouse events the
// system makes of a touch, change nothing; a mouse posing as a finger is not a touch.
TEST_F(HostInputTest, TheFirstFingerAloneDrivesThePointer) {
  using P = Host::FingerPhase;
  struct Touch {
    Vec2 at;
    P phase;
    int64_t finger = 0;
    int64_t device = 1;
  };
  struct Step {
    const char* what;
    std::vector<Touch> touches;
    bool pressed, down, up;
    Vec2 position;
  };
  const Step steps[] = {
      {"first finger down", {{{100, 200}, P::Down}}, true, true, false, {100, 200}},
      {"second finger down and moving",
       {{{400, 600}, P::Down, 1}, {{410, 610}, P::Move, 1}},
       true,
       false,
       false,
       {100, 200}},
      {"first finger moves", {{{120, 230}, P::Move}}, true, false, false, {120, 230}},
      {"second finger lifts", {{{410, 610}, P::Up, 1}}, true, false, false, {120, 230}},
      {"first finger lifts", {{{125, 235}, P::Up}}, false, false, true, {125, 235}},
      {"the second finger still moving", {{{300, 300}, P::Move, 1}}, false, false, false, {125, 235}},
      {"a mouse posing as a finger",
       {{{50, 50}, P::Down, 0, Host::kMouseTouchDevice}},
       false,
       false,
       false,
       {125, 235}},
      {"a tap within one frame", {{{20, 40}, P::Down}, {{20, 40}, P::Up}}, false, true, true, {20, 40}},
  };
  SetScreen(540, 960);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (const Touch& t : s.touches) H().InjectFinger(t.at, t.phase, t.finger, t.device);
    H().PumpEvents();
    const PointerState& p = H().Pointer();
    EXPECT_EQ(p.pressed, s.pressed);
    EXPECT_EQ(p.down, s.down);
    EXPECT_EQ(p.up, s.up);
    EXPECT_NEAR(p.position.x, s.position.x, 1.f);
    EXPECT_NEAR(p.position.y, s.position.y, 1.f);
  }
}

// A touch with the mouse events the system makes of it is one press and one release for the game.
TEST_F(HostInputTest, ATapIsOnePressAndOneRelease) {
  auto& input = W().AddSystem<PointerInput>();
  int presses = 0, releases = 0;
  auto count = [&] {
    presses += input.WasPressedThisFrame() ? 1 : 0;
    releases += input.WasReleasedThisFrame() ? 1 : 0;
  };
  H().InjectFinger({30, 30}, Host::FingerPhase::Down);
  Frame();
  count();
  for (int i = 1; i <= 5; ++i) {
    H().InjectFinger({30.f + 10 * i, 30}, Host::FingerPhase::Move);
    Frame();
    count();
  }
  H().InjectFinger({80, 30}, Host::FingerPhase::Up);
  for (int i = 0; i < 4; ++i) {
    Frame();
    count();
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_NEAR(input.Position().x, 80.f, 1.f);
}

TEST_F(HostInputTest, KeysAreHeldUntilLetGoAndStrokedOnce) {
  H().InjectKey(Key::Tab, true, true);
  H().InjectKey(Key::W, true);
  H().PumpEvents();
  ASSERT_EQ(H().Keys().strokes.size(), 2u);
  EXPECT_EQ(H().Keys().strokes[0].key, Key::Tab);
  EXPECT_TRUE(H().Keys().strokes[0].shift);
  EXPECT_EQ(H().Keys().strokes[1].key, Key::W);
  EXPECT_FALSE(H().Keys().strokes[1].shift);
  EXPECT_TRUE(H().Keys().held.test(static_cast<size_t>(Key::W)));
  EXPECT_TRUE(W().GetSystem<Display>()->keys.held.test(static_cast<size_t>(Key::W)));

  H().PumpEvents();
  EXPECT_TRUE(H().Keys().strokes.empty());
  EXPECT_TRUE(H().Keys().held.test(static_cast<size_t>(Key::W)));
  H().InjectKey(Key::W, false);
  H().InjectKey(Key::Tab, false);
  H().PumpEvents();
  EXPECT_FALSE(H().Keys().held.any());
}

// A phone's back gesture reaches an SDL window as the system's back key (on Linux the XF86Back key), a desktop
// player presses Escape: both are the game's back, once per press, and no other key is.
TEST_F(HostInputTest, ThePhonesBackGestureAndEscapeAreTheBackKey) {
  struct Case {
    const char* what;
    Uint32 type;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bool repeat;
    bool back;
  };
  const Case cases[] = {
      {"the back gesture", SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, false, true},
      {"Escape", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, true},
      {"the back gesture held: the system's repeat", SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, true, false},
      {"Escape held: the system's repeat", SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, false},
      {"the back gesture let go", SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, false, false},
      {"the browser's forward key", SDL_KEYDOWN, SDLK_AC_FORWARD, SDL_SCANCODE_AC_FORWARD, false, false},
      {"Backspace", SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, false},
  };
  auto& input = W().AddSystem<PointerInput>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e{};
    e.type = c.type;
    e.key.state = c.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = c.repeat ? 1 : 0;
    e.key.keysym.sym = c.sym;
    e.key.keysym.scancode = c.scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
    EXPECT_EQ(H().BackPressed(), c.back);
    EXPECT_EQ(input.BackPressedThisFrame(), c.back) << "what the game's back handlers read";
    Frame();
    EXPECT_FALSE(input.BackPressedThisFrame()) << "a press is one frame's";
  }
}

// A controller plugged in while playing is opened, read and let go of when pulled out.
TEST_F(HostInputTest, AControllerComesAndGoesWhilePlaying) {
  ASSERT_TRUE(H().PlugVirtualGamepad(true));
  H().PumpEvents();
  EXPECT_EQ(H().Gamepad().connected, 1);
  H().SetVirtualGamepadButton(GamepadButton::A, true);
  H().SetVirtualGamepadStick({0.5f, -1.f});
  H().PumpEvents();
  EXPECT_TRUE(H().Gamepad().held.test(static_cast<size_t>(GamepadButton::A)));
  EXPECT_TRUE(H().Gamepad().pressed.test(static_cast<size_t>(GamepadButton::A)));
  EXPECT_NEAR(H().Gamepad().leftStick.x, 0.5f, 0.01f);
  EXPECT_NEAR(H().Gamepad().leftStick.y, -1.f, 0.01f);
  H().PumpEvents();
  EXPECT_FALSE(H().Gamepad().pressed.any()) << "a press is an edge of one frame";
  EXPECT_TRUE(H().Gamepad().held.test(static_cast<size_t>(GamepadButton::A)));

  ASSERT_TRUE(H().PlugVirtualGamepad(false));
  H().PumpEvents();
  EXPECT_EQ(H().Gamepad().connected, 0);
  EXPECT_FALSE(H().Gamepad().held.any()) << "a controller pulled out with a button down lets it go";
  EXPECT_EQ(H().Gamepad().leftStick, Vec2(0, 0));

  // And in again.
  ASSERT_TRUE(H().PlugVirtualGamepad(true));
  H().PumpEvents();
  EXPECT_EQ(H().Gamepad().connected, 1);
  H().PlugVirtualGamepad(false);
  H().PumpEvents();
}

}  // namespace
}  // namespace engine::testing
