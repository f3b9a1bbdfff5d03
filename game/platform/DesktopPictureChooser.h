#pragma once
// The desktop's file dialog: the desktop portal's where the session has one, else zenity (Debian's plain
// dialog program), started with an argument vector: the title is passed as one argument and never read by a
// shell.
#include <memory>

#include "game/platform/PictureChooser.h"
#include "game/platform/PortalPictureChooser.h"
#include "game/platform/ProcessLauncher.h"

namespace Vantora {

class DesktopPictureChooser final : public PictureChooser {
 public:
  static constexpr const char* kProgram = "zenity";
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;

  // `usePortal` false: zenity only (tests of the dialog program's answers).
  explicit DesktopPictureChooser(std::shared_ptr<ProcessLauncher> launcher = nullptr, bool usePortal = true);
  bool IsAvailable() const override;
  std::optional<std::filesystem::path> ChoosePicture(const std::string& title) override;

 private:
  std::optional<std::filesystem::path> ChooseWithDialogProgram(const std::string& title);

  std::shared_ptr<ProcessLauncher> launcher_;
  bool usePortal_;
  PortalPictureChooser portal_;
};

}  // namespace Vantora
