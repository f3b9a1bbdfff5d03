#pragma once
// Clips the element's subtree (drawing and pointer hits) to the element's rect on screen; nested masks
// clip to the overlap. Clipping is by screen rectangle, so a mask should not be rotated.
#include "engine/core/Component.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class RectMask : public Component {
 public:
  Vec4 padding{0, 0, 0, 0};  // left, bottom, right, top, in pixels, shrinking the clip
  REFLECT(RectMask, padding)

  RectMask() { SetKindTag(static_cast<uint8_t>(UiKind::RectMask)); }
};

}  // namespace engine
