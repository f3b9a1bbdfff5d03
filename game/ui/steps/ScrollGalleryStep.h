#pragma once
// The automation step "scrollGallery": {"pack": "pack_3"} scrolls the gallery so that pack's section starts at
// the top of the view (as far as the list allows; "offset" units further down), {"position": 0.5} to a
// normalised position (1 top, 0 bottom). Fails when no gallery is on screen or the pack has no section.
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class ScrollGalleryStep {
 public:
  static constexpr const char* kName = "scrollGallery";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
