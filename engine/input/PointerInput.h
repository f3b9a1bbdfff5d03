#pragma once
// The pointer (mouse and touch as one) and the back key, for one world. The host's event pump and the
// automation push raw events; in BeforeUpdate the system takes them, finds the object under the pointer
// through its raycasters and delivers the handler interfaces of PointerHandlers.h. docs/INPUT.md has the order.
//
// The host fills the world's Display before each frame; PointerInput turns its changes into the same raw
// events, so input pushed here directly (tests, the automation without a host) and the host's mix freely.
//
// At most one press change (down or up) is taken per frame, so a tap whose down and up arrive within one frame
// is still seen as a press on one frame and a release on the next.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/render/ScreenInfo.h"

namespace engine {

class Display;
class GameObject;

class PointerInput : public WorldSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.f;  // pixels

  void PushMove(const Vec2& screen);
  void PushDown(const Vec2& screen);
  void PushUp(const Vec2& screen);
  void PushBack();
  // Mouse-wheel steps, delivered to the object under the pointer in the next BeforeUpdate.
  void PushScroll(const Vec2& steps) { pendingScroll_ += steps; }
  // Forget queued events and any press in progress (without delivering its release).
  void Reset();

  void AddRaycaster(std::unique_ptr<PointerRaycaster> raycaster);
  void ClearRaycasters() { raycasters_.clear(); }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The state as of this frame's BeforeUpdate.
  const Vec2& Position() const { return event_.position; }
  bool IsPressed() const { return event_.isPressed; }
  bool WasPressedThisFrame() const { return pressedThisFrame_; }
  bool WasReleasedThisFrame() const { return releasedThisFrame_; }
  bool BackPressedThisFrame() const { return backThisFrame_; }
  GameObject* Hovered() const { return event_.hovered.Get(); }
  GameObject* PressTarget() const { return event_.pressed.Get(); }
  const PointerEventData& Data() const { return event_; }

  void BeforeUpdate(World& world) override;

 private:
  enum class Kind { Move, Down, Up };
  struct RawEvent {
    Kind kind;
    Vec2 position;
  };

  void ReadDisplay(const Display& display);
  void TakeEvents();
  std::optional<PointerTarget> Hit(World& world) const;
  void UpdateHover(const std::optional<PointerTarget>& hit);
  void DeliverPressPhase(bool moved);

  std::deque<RawEvent> queue_;
  int pendingBacks_ = 0;
  Vec2 pendingScroll_{0, 0};
  PointerState lastDisplay_;
  std::vector<std::unique_ptr<PointerRaycaster>> raycasters_;
  float dragThreshold_ = kDefaultDragThreshold;

  PointerEventData event_;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool backThisFrame_ = false;
};

}  // namespace engine
