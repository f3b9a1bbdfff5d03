/*
 * Measures its own element through LayoutPass and writes the result back as its size, and asks for
 * a layout when enabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::FitSelf(RectTransform& self) {
  const FitMode modes[2] = {horizontalFit, verticalFit};
  // Width is set before height is measured, so a height that depends on the width can use the new
  // one.
  for (int a = 0; a < 2; ++a) {
    if (modes[a] == FitMode::Unconstrained) continue;
    const float size = modes[a] == FitMode::MinSize ? LayoutPass::MinSize(self, a) : LayoutPass::PreferredSize(self, a);
    self.SetSizeWithCurrentAnchors(a, size);
  }
}

void ContentSizeFitter::OnEnable() {
  if (RectTransform* r = GetGameObject().GetComponent<RectTransform>()) r->MarkLayoutDirty();
}

}  // namespace engine
