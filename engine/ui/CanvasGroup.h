#pragma once
// Settings for a whole subtree: its alpha multiplies into every group below (unless that one ignores its
// parents), `interactable` off disables the widgets below, `blocksRaycasts` off lets the pointer through.
#include "engine/core/Component.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  REFLECT(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)

  CanvasGroup() { SetKindTag(static_cast<uint8_t>(UiKind::CanvasGroup)); }

  void SetAlpha(float a) { alpha = a; }
  // Whether widgets on `object` may be used: every group above up to one ignoring its parents agrees.
  static bool AllowsInteraction(const GameObject& object);
  // Whether the pointer may hit `object`.
  static bool AllowsRaycast(const GameObject& object);
  // The alpha `object` is drawn with.
  static float EffectiveAlpha(const GameObject& object);
};

}  // namespace engine
