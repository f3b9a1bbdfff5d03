#pragma once
// A short, calm note over the result panel after a share: where the picture went, and a button that opens
// that folder. It fades in, stays VISIBLE_SECONDS and fades out; a failed share says so instead.
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/platform/ShareService.h"

namespace Vantora {

class ShareConfirmation : public engine::Component {
 public:
  static constexpr float VISIBLE_SECONDS = 4.f;
  static constexpr float FADE_SEC = 0.3f;
  static constexpr const char* SAVED_SID = "SID_SHARE_SAVED";
  static constexpr const char* FAILED_SID = "SID_SHARE_FAILED";

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> Message;
  engine::Ref<engine::Text> PathLabel;
  engine::Ref<engine::Button> OpenFolderButton;
  REFLECT(ShareConfirmation, canvasGroup, Message, PathLabel, OpenFolderButton)

  void OnStart() override;
  void Show(const ShareResult& result);
  void HideNow();
  void OnOpenFolderClick();

 private:
  engine::Routine StayThenFade();
  void Wire();

  bool wired_ = false;
};

}  // namespace Vantora
