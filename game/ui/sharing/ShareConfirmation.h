#pragma once
// A short, calm note over the result panel after a share: where the picture went (the home folder shown as
// "~"), and a button that opens that folder. It fades in, stays VISIBLE_SECONDS and fades out; a failed share
// says so instead, without the button.
#include <filesystem>
#include <string>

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
  // "Saved to {0}" with the picture's folder as the player knows it ("Pictures/Vantora"), not a file path that
  // would be cut mid-name.
  static constexpr const char* SAVED_SID = "SID_SAVED_TO_FOLDER";
  static constexpr const char* DONE_SID = "SID_SHARE_DONE";
  static constexpr const char* FAILED_SID = "SID_SHARE_FAILED";

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> Message;
  engine::Ref<engine::Button> OpenFolderButton;
  REFLECT(ShareConfirmation, canvasGroup, Message, OpenFolderButton)

  void OnStart() override;
  void Show(const ShareResult& result);
  void HideNow();
  void OnOpenFolderClick();
  // `path` for the player: under the home folder `home` it starts with "~".
  static std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& home);
  // The last two names of the folder holding `picture` ("Pictures/Vantora"); the one name when there is one.
  static std::string ShownFolder(const std::filesystem::path& picture);

 private:
  engine::Routine StayThenFade();
  void Wire();

  bool wired_ = false;
};

}  // namespace Vantora
