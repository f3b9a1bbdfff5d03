/*
 * Derives a visual state from interactability, hover and press, and fades the target graphic's
 * tint to that state's colour. Pointer handlers only set flags; OnUpdate polls the resulting
 * colour, so a change in a canvas group is picked up without an event. Enabling snaps the tint
 * instead of fading.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && Owner() && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Owner() ? GetGameObject().GetComponent<Graphic>() : nullptr;
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  bool pressed = pressed_;
  if (pressed) {
    if (World* w = GetWorld())
      if (const auto* input = w->GetSystem<PointerInput>();
          input && input->Data().dragging && !input->Data().eligibleForClick)
        pressed = false;
  }
  if (pressed && hovered_) return SelectionState::Pressed;
  if (hovered_ && !pressed_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::ColorFor(SelectionState s) const {
  switch (s) {
    case SelectionState::Normal:
      return normalColor;
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Selectable::SnapTransition() {
  to_ = from_ = ColorFor(State());
  fade_ = 1.f;
  if (Graphic* g = Target()) g->SetTint(to_);
}

void Selectable::OnEnable() {
  hovered_ = pressed_ = false;
  SnapTransition();
}

void Selectable::OnDisable() {
  hovered_ = pressed_ = false;
  if (Graphic* g = Target()) g->SetTint(normalColor);
}

void Selectable::OnUpdate() {
  const Color want = ColorFor(State());
  if (!(want == to_)) {
    Graphic* g = Target();
    // Starts from the tint now shown, so a change in mid-fade does not jump.
    from_ = g ? g->Tint() : to_;
    to_ = want;
    fade_ = 0.f;
  }
  if (fade_ >= 1.f) return;
  World* w = GetWorld();
  const float dt = w ? w->GetTime().deltaTime : 0.f;
  // With a duration of 0.1 and dt of 0.025 each frame adds a quarter; a duration of zero or less
  // finishes at once.
  fade_ = fadeDuration > 0 ? std::min(1.f, fade_ + dt / fadeDuration) : 1.f;
  if (Graphic* g = Target()) g->SetTint(fade_ >= 1.f ? to_ : Lerp(from_, to_, fade_));
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }
void Selectable::OnPointerPressed(PointerEventData&) {
  pressed_ = true;
  // Pressed needs both flags, so a press counts as hover even if no enter came first.
  hovered_ = true;
}
void Selectable::OnPointerReleased(PointerEventData& e) {
  pressed_ = false;
  hovered_ = e.hovered.Get() && e.hovered.Get()->GetTransform().IsChildOf(GetTransform());
}

}  // namespace engine
