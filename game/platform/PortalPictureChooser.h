#pragma once
// The desktop's own file chooser through the XDG desktop portal (org.freedesktop.portal.FileChooser on the
// session bus), so a sandboxed or Wayland session shows its native dialog. The request is a D-Bus message
// with typed arguments: nothing of the title or the answer is ever read by a shell.
#include "game/platform/PictureChooser.h"

namespace Vantora {

class PortalPictureChooser final : public PictureChooser {
 public:
  static constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
  // Longest answer path taken; a portal path is a few dozen characters.
  static constexpr size_t kMaxPathBytes = 4096;

  // Whether the session bus has the portal running or can start it.
  bool IsAvailable() const override;
  std::optional<std::filesystem::path> ChoosePicture(const std::string& title) override;

  // The request object the portal answers on, from the caller's unique bus name and the request's token
  // (":1.42", "vantora_3" -> "/org/freedesktop/portal/desktop/request/1_42/vantora_3").
  static std::string RequestPath(const std::string& uniqueName, const std::string& token);
};

}  // namespace Vantora
