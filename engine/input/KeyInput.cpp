/*
 * Builds each frame's key strokes and held keys from two sources, the world's Display and keys
 * pushed directly. PushKey queues strokes and tracks its own held set; BeforeUpdate then swaps the
 * queue in, adds the Display's keys and drops the last frame's claims. Queries between updates see
 * that one frame's state.
 */
#include "engine/input/KeyInput.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/render/Display.h"

namespace engine {
namespace {
constexpr std::array<const char*, kKeyCount> kNames{"left", "right", "up",    "down",   "w",        "a",    "s",  "d",
                                                    "tab",  "enter", "space", "pageup", "pagedown", "home", "end"};
}  // namespace

KeyInput* KeyInput::Of(const World& world) { return world.GetSystem<KeyInput>(); }

std::optional<Key> KeyInput::FromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyInput::Name(Key key) { return key < Key::Count ? kNames[static_cast<size_t>(key)] : "?"; }

std::string KeyInput::NameList() {
  std::string out;
  for (const char* n : kNames) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

void KeyInput::PushKey(Key key, bool down, bool shift) {
  if (key >= Key::Count) return;
  if (down) {
    // The held bit is tested before it is set below: the first down stores false, another without
    // an up between stores true.
    pending_.push_back({key, pushedHeld_.test(Index(key)), shift});
    pushedHeld_.set(Index(key));
  } else {
    pushedHeld_.reset(Index(key));
  }
}

bool KeyInput::WasPressed(Key key) const {
  return std::any_of(strokes_.begin(), strokes_.end(), [key](const KeyStroke& s) { return s.key == key; });
}

void KeyInput::BeforeUpdate(World& world) {
  claimed_.reset();
  strokes_ = std::move(pending_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before new pushes
  // arrive.
  pending_.clear();
  // Rebuilt from scratch each frame, so a hold that comes only from a stroke ends with the next
  // update.
  held_ = pushedHeld_;
  if (const auto* display = world.GetSystem<Display>()) {
    // Display strokes go ahead of the pushed ones in the frame's order.
    strokes_.insert(strokes_.begin(), display->keys.strokes.begin(), display->keys.strokes.end());
    held_ |= display->keys.held;
  }
  // A key pressed and let go within one frame still counts as held for that frame, so a tap turns a little.
  for (const KeyStroke& s : strokes_) held_.set(Index(s.key));
}

}  // namespace engine
