/*
 * Merges two sources of controller input, pushed state and the world's Display, into one snapshot
 * per frame. Pushes only collect in the pushed fields; BeforeUpdate combines them with the
 * Display's gamepad, derives the new presses from last frame's held set and shapes the stick. The
 * getters read that snapshot, so a push shows only after the next BeforeUpdate.
 */
#include "engine/input/GamepadInput.h"

#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace engine {
namespace {
// Indexed by GamepadButton value, since ButtonFromName casts the index back; the order must follow
// the enum.
constexpr std::array<const char*, kGamepadButtonCount> kNames{
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};

float Shape(float v) {
  const float a = std::abs(v);
  if (a < GamepadInput::kStickDeadZone) return 0.f;
  // Rescaled so the output starts at 0 at the dead zone's edge: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
  // The min caps raw values beyond 1.
  const float t = std::min(1.f, (a - GamepadInput::kStickDeadZone) / (1.f - GamepadInput::kStickDeadZone));
  return v < 0 ? -t : t;
}
}  // namespace

GamepadInput* GamepadInput::Of(const World& world) { return world.GetSystem<GamepadInput>(); }

std::optional<GamepadButton> GamepadInput::ButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

std::string GamepadInput::ButtonNameList() {
  std::string out;
  for (const char* n : kNames) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

Vec2 GamepadInput::ApplyDeadZone(const Vec2& raw) { return {Shape(raw.x), Shape(raw.y)}; }

void GamepadInput::PushButton(GamepadButton button, bool down) {
  if (button >= GamepadButton::Count) return;
  const size_t i = static_cast<size_t>(button);
  // Repeating a down while held adds no press. The bit outlives a following up, until BeforeUpdate
  // takes it.
  if (down && !pushedHeld_.test(i)) pushedPressed_.set(i);
  pushedHeld_.set(i, down);
}

void GamepadInput::BeforeUpdate(World& world) {
  std::bitset<kGamepadButtonCount> held = pushedHeld_;
  std::bitset<kGamepadButtonCount> pressed = pushedPressed_;
  Vec2 raw = pushedStick_;
  connected_ = pushedHeld_.any() || pushedStick_ != Vec2{0, 0};
  if (const auto* display = world.GetSystem<Display>()) {
    held |= display->gamepad.held;
    pressed |= display->gamepad.pressed;
    // A display stick away from zero replaces the pushed one; the two are not added.
    if (display->gamepad.leftStick != Vec2{0, 0}) raw = display->gamepad.leftStick;
    connected_ = connected_ || display->gamepad.connected > 0;
  }
  // A press that came and went between two frames still counts once.
  pressed_ = (held & ~held_) | pressed;
  // Only presses are used up here; pushed holds and the pushed stick last until another push
  // changes them.
  pushedPressed_.reset();
  held_ = held;
  stick_ = ApplyDeadZone(raw);
}

}  // namespace engine
