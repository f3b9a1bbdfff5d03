#pragma once
// Base of the widgets a player uses: interactable or not (canvas groups above may also forbid it), and a
// colour transition of a target graphic's tint by state (normal, highlighted, pressed, disabled), faded over
// `fadeDuration` seconds. A press that turned into a drag (a scrolling list took it) no longer shows pressed.
#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerPressHandler,
                   public IPointerReleaseHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when unset
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.82f, 0.82f, 0.82f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
  REFLECT(Selectable, interactable, targetGraphic, normalColor, highlightedColor, pressedColor, disabledColor,
          fadeDuration)

  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  SelectionState State() const;
  Graphic* Target() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerPressed(PointerEventData& e) override;
  void OnPointerReleased(PointerEventData& e) override;

 protected:
  // Applies the state's colour at once (tests, and enabling).
  void SnapTransition();

 private:
  Color ColorFor(SelectionState s) const;
  bool hovered_ = false;
  bool pressed_ = false;
  Color from_ = Color::White();
  Color to_ = Color::White();
  float fade_ = 1.f;  // 0..1 of the current fade
};

}  // namespace engine
