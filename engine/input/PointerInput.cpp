/*
 * Turns queued pointer, scroll and back-key input into handler calls on game objects, one pass per
 * BeforeUpdate. A pass compares the Display with the state seen last, takes raw events up to one
 * press change, raycasts at the resulting position, then delivers hover, press and scroll calls in
 * that order. The phases share event_, which handlers also receive, so the order of the steps
 * matters. event_ keeps the object that was hit, while every handler interface looks up its own
 * receiver from that object upwards.
 */
#include "engine/input/PointerInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Display.h"

namespace engine {
namespace {

// A destroyed or disabled component does not count, so FindReceiver walks past an object whose
// only handler is switched off and lets a parent take the event.
template <class I>
bool HasLiveHandler(const GameObject& object) {
  for (const auto& c : object.Components())
    if (dynamic_cast<I*>(c.get()) && !c->IsDestroyed() && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or the nearest parent with an enabled component that implements I.
template <class I>
GameObject* FindReceiver(GameObject* from) {
  // An inactive start object ends the search at once; its parents are not tried.
  if (!from || !from->ActiveInHierarchy()) return nullptr;
  for (Transform* t = &from->GetTransform(); t; t = t->Parent())
    if (HasLiveHandler<I>(t->Owner())) return &t->Owner();
  return nullptr;
}

// Calls every enabled implementer of I on `receiver`, in component order. The list is taken first, so a
// handler may add, disable or destroy components (or the object) safely.
template <class I, class Fn>
void Deliver(GameObject* receiver, Fn&& fn) {
  if (!receiver) return;
  std::vector<Ref<Component>> targets;
  // Disabled implementers are listed too, and the test waits for each one's turn: a component that
  // an earlier handler disables is skipped, and one that it enables is still called.
  for (const auto& c : receiver->Components())
    if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (const auto& r : targets) {
    Component* c = r.Get();
    if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    fn(*dynamic_cast<I*>(c));
  }
}

}  // namespace

void PointerInput::PushMove(const Vec2& screen) { queue_.push_back({Kind::Move, screen}); }
void PointerInput::PushDown(const Vec2& screen) { queue_.push_back({Kind::Down, screen}); }
void PointerInput::PushUp(const Vec2& screen) { queue_.push_back({Kind::Up, screen}); }
void PointerInput::PushBack() { ++pendingBacks_; }

void PointerInput::Reset() {
  queue_.clear();
  pendingBacks_ = 0;
  // The position survives, so the next delta is measured from where the pointer was and not from a
  // default position.
  const Vec2 position = event_.position;
  event_ = PointerEventData{};
  event_.position = position;
  pressedThisFrame_ = releasedThisFrame_ = backThisFrame_ = false;
}

void PointerInput::AddRaycaster(std::unique_ptr<PointerRaycaster> raycaster) {
  raycasters_.push_back(std::move(raycaster));
  // Stable, so raycasters with equal Order() are asked in the order they were added.
  std::stable_sort(raycasters_.begin(), raycasters_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void PointerInput::ReadDisplay(const Display& display) {
  const PointerState& p = display.pointer;
  if (p.down && p.up) {
    // Both edges within one frame: the final state tells which came last.
    if (p.pressed) {
      // The button was let go and pressed again, so the up goes in first. TakeEvents then spreads
      // the two over two frames.
      PushUp(p.position);
      PushDown(p.position);
    } else {
      PushDown(p.position);
      PushUp(p.position);
    }
  } else if (p.down || (p.pressed && !lastDisplay_.pressed)) {
    // Reached by the edge flag or by a pressed level that differs from the last frame's, so a
    // press without its flag still counts.
    PushDown(p.position);
  } else if (p.up || (!p.pressed && lastDisplay_.pressed)) {
    PushUp(p.position);
  } else if (p.position != lastDisplay_.position) {
    PushMove(p.position);
  }
  if (display.backPressed) PushBack();
  if (p.scroll != Vec2{0, 0}) PushScroll(p.scroll);
  lastDisplay_ = p;
}

// Moves collapse into the last position. With Move(1,1), Move(5,5), Down(5,5), Up(5,5) queued,
// this frame ends pressed at (5,5) and the Up stays for the next one.
void PointerInput::TakeEvents() {
  bool changed = false;
  while (!queue_.empty()) {
    const RawEvent ev = queue_.front();
    if (changed) break;  // whatever follows a press change belongs to the next frame
    if (ev.kind == Kind::Move) {
      event_.position = ev.position;
    } else {
      const bool down = ev.kind == Kind::Down;
      if (down == event_.isPressed) {
        // A repeated down (or an up without a down) only moves the pointer.
        event_.position = ev.position;
      } else {
        changed = true;
        event_.position = ev.position;
        event_.isPressed = down;
        (down ? pressedThisFrame_ : releasedThisFrame_) = true;
      }
    }
    queue_.pop_front();
  }
}

// Distances are not compared between raycasters: a hit at 50 from Order() 0 beats a hit at 2 from
// Order() 1.
std::optional<PointerTarget> PointerInput::Hit(World& world) const {
  for (const auto& r : raycasters_)
    if (auto hit = r->Raycast(world, event_.position); hit && hit->object) return hit;
  return std::nullopt;
}

void PointerInput::UpdateHover(const std::optional<PointerTarget>& hit) {
  GameObject* before = event_.hovered.Get();
  GameObject* now = hit ? hit->object : nullptr;
  // Refreshed even when the hovered object stays the same, since the hit point moves across it.
  event_.worldPoint = hit ? hit->worldPoint : Vec3{0, 0, 0};
  event_.hitDistance = hit ? hit->distance : 0.f;
  if (before == now) return;
  GameObject* exitFrom = FindReceiver<IPointerExitHandler>(before);
  GameObject* enterTo = FindReceiver<IPointerEnterHandler>(now);
  // Moving between two colliders of one receiver is neither an exit nor an enter for it.
  const bool sameExit = exitFrom && exitFrom == FindReceiver<IPointerExitHandler>(now);
  // Going from a button to its child label without a handler finds the button both times, so it
  // gets no second enter.
  const bool sameEnter = enterTo && enterTo == FindReceiver<IPointerEnterHandler>(before);
  // Set before delivery, so exit and enter handlers both see the new object in event_.hovered.
  event_.hovered = now;
  if (!sameExit) Deliver<IPointerExitHandler>(exitFrom, [&](auto& h) { h.OnPointerExit(event_); });
  if (!sameEnter) Deliver<IPointerEnterHandler>(enterTo, [&](auto& h) { h.OnPointerEnter(event_); });
}

void PointerInput::DeliverPressPhase(bool moved) {
  if (pressedThisFrame_) {
    // Fixed until the release: hold, drag and release calls start from this object even after the
    // pointer has left it.
    event_.pressed = event_.hovered;
    event_.pressPosition = event_.position;
    event_.dragging = false;
    event_.eligibleForClick = true;
    GameObject* target = event_.pressed.Get();
    Deliver<IPointerPressHandler>(FindReceiver<IPointerPressHandler>(target),
                                  [&](auto& h) { h.OnPointerPressed(event_); });
    // Looked up afresh, because the press handlers just called may have disabled or destroyed the
    // receiver.
    Deliver<IPointerHoldHandler>(FindReceiver<IPointerHoldHandler>(event_.pressed.Get()),
                                 [&](auto& h) { h.OnPointerHeld(event_); });
    return;
  }
  if (event_.isPressed) {
    Deliver<IPointerHoldHandler>(FindReceiver<IPointerHoldHandler>(event_.pressed.Get()),
                                 [&](auto& h) { h.OnPointerHeld(event_); });
    // With the default threshold of 10, a press at (100,100) becomes a drag at (106,108), which is
    // exactly 10 away, but not yet at (105,108).
    if (!event_.dragging && glm::length(event_.position - event_.pressPosition) >= dragThreshold_) {
      event_.dragging = true;
      Deliver<IBeginDragHandler>(FindReceiver<IBeginDragHandler>(event_.pressed.Get()),
                                 [&](auto& h) { h.OnBeginDrag(event_); });
    }
    // Also runs on the frame that starts the drag, so OnBeginDrag comes before the first OnDrag.
    if (event_.dragging && moved)
      Deliver<IDragHandler>(FindReceiver<IDragHandler>(event_.pressed.Get()), [&](auto& h) { h.OnDrag(event_); });
    return;
  }
  if (releasedThisFrame_) {
    GameObject* target = event_.pressed.Get();
    Deliver<IPointerReleaseHandler>(FindReceiver<IPointerReleaseHandler>(target),
                                    [&](auto& h) { h.OnPointerReleased(event_); });
    GameObject* clickFrom = FindReceiver<IPointerClickHandler>(event_.pressed.Get());
    // Receivers are compared, not the objects hit, so pressing one child of a button and releasing
    // over another still clicks the button.
    if (clickFrom && event_.eligibleForClick && clickFrom == FindReceiver<IPointerClickHandler>(event_.hovered.Get()))
      Deliver<IPointerClickHandler>(clickFrom, [&](auto& h) { h.OnPointerClick(event_); });
    if (event_.dragging)
      Deliver<IEndDragHandler>(FindReceiver<IEndDragHandler>(event_.pressed.Get()),
                               [&](auto& h) { h.OnEndDrag(event_); });
    // Cleared last, so the release, click and end-drag handlers can still read the press from
    // event_.
    event_.pressed.Reset();
    event_.dragging = false;
    event_.eligibleForClick = false;
  }
}

void PointerInput::BeforeUpdate(World& world) {
  if (const auto* display = world.GetSystem<Display>()) ReadDisplay(*display);
  pressedThisFrame_ = releasedThisFrame_ = false;
  backThisFrame_ = pendingBacks_ > 0;
  // One back press is used per frame: three queued ones set backThisFrame_ on three successive
  // frames.
  if (backThisFrame_) --pendingBacks_;

  const Vec2 before = event_.position;
  TakeEvents();
  event_.delta = event_.position - before;
  // Hover must be current before the press phase, which copies event_.hovered. Otherwise a tap at
  // a new place would press the object under the old position.
  UpdateHover(Hit(world));
  DeliverPressPhase(event_.delta != Vec2{0, 0});
  event_.scrollDelta = pendingScroll_;
  pendingScroll_ = {0, 0};
  if (event_.scrollDelta != Vec2{0, 0})
    Deliver<IScrollHandler>(FindReceiver<IScrollHandler>(event_.hovered.Get()), [&](auto& h) { h.OnScroll(event_); });
}

}  // namespace engine
