#pragma once
// The automation step "openDownload" {"pack": "pack_4"}: opens the pack download dialog through the interface
// manager, as the gallery's download button does, without scrolling to it. Fails when the scene has no
// interface manager or the pack is registered already (there is nothing to offer then).
#include "engine/automation/AutomationRunner.h"

namespace Vantora {

class OpenDownloadStep {
 public:
  static constexpr const char* kName = "openDownload";
  static void Register(engine::AutomationRunner& runner);
};

}  // namespace Vantora
