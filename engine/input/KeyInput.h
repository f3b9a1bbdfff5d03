#pragma once
// The keyboard for one world: which keys are held, and the key downs of this frame (system repeats included,
// so a held Tab keeps moving). The host fills the world's Display before each frame; tests and the automation
// without a host push keys here directly.
//
// Two readers may want the same key (the arrows turn the puzzle and move the focus): the one that acts on it
// claims it during the frame, and the other leaves a claimed key alone.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/RawInput.h"

namespace engine {

class World;

class KeyInput : public WorldSystem {
 public:
  static KeyInput* Of(const World& world);

  // The script and test names: "left", "right", "up", "down", "w", "a", "s", "d", "tab", "enter", "space",
  // "pageup", "pagedown", "home", "end".
  static std::optional<Key> FromName(std::string_view name);
  static const char* Name(Key key);
  static std::string NameList();

  // Seen in the next BeforeUpdate: a down adds a stroke and holds the key, an up lets it go.
  void PushKey(Key key, bool down, bool shift = false);

  bool IsHeld(Key key) const { return held_.test(Index(key)); }
  // A stroke of the key this frame (a first press or a repeat).
  bool WasPressed(Key key) const;
  // The strokes of this frame, in order.
  const std::vector<KeyStroke>& Strokes() const { return strokes_; }
  bool AnyStroke() const { return !strokes_.empty(); }

  void Claim(Key key) { claimed_.set(Index(key)); }
  bool IsClaimed(Key key) const { return claimed_.test(Index(key)); }

  void BeforeUpdate(World& world) override;

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  std::bitset<kKeyCount> held_;
  std::bitset<kKeyCount> pushedHeld_;  // what pushes hold, apart from the display's keys
  std::vector<KeyStroke> strokes_;
  std::vector<KeyStroke> pending_;
  std::bitset<kKeyCount> claimed_;
};

}  // namespace engine
