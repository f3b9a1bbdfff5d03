#pragma once
// Game controllers for one world: buttons held and pressed this frame, the left stick, and whether any
// controller is plugged in. The host fills the world's Display (controllers come and go while playing); tests
// and the automation without a host push state here directly.
#include <optional>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/render/RawInput.h"

namespace engine {

class World;

class GamepadInput : public WorldSystem {
 public:
  // Below this the stick counts as at rest (worn sticks do not sit at 0).
  static constexpr float kStickDeadZone = 0.2f;

  static GamepadInput* Of(const World& world);

  // Script names: "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown",
  // "dpleft", "dpright".
  static std::optional<GamepadButton> ButtonFromName(std::string_view name);
  static std::string ButtonNameList();

  void PushButton(GamepadButton button, bool down);
  void PushLeftStick(const Vec2& value) { pushedStick_ = value; }

  bool IsConnected() const { return connected_; }
  bool IsHeld(GamepadButton b) const { return held_.test(static_cast<size_t>(b)); }
  bool WasPressed(GamepadButton b) const { return pressed_.test(static_cast<size_t>(b)); }
  // The left stick with the dead zone taken out: 0 inside it, growing from 0 at its edge to 1 at full tilt.
  Vec2 LeftStick() const { return stick_; }
  static Vec2 ApplyDeadZone(const Vec2& raw);

  void BeforeUpdate(World& world) override;

 private:
  std::bitset<kGamepadButtonCount> held_, pressed_, pushedHeld_, pushedPressed_;
  Vec2 stick_{0, 0};
  Vec2 pushedStick_{0, 0};
  bool connected_ = false;
};

}  // namespace engine
