/*
 * Asks the player for a picture through the portal if that is enabled and available, else through
 * a dialog program run as a child process. The portal's result is final: the program is not tried
 * after it. On the program's route, an empty result stands for a cancel, a failure or an unusable
 * answer alike.
 */
#include "game/platform/DesktopPictureChooser.h"

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"

namespace Vantora {

DesktopPictureChooser::DesktopPictureChooser(std::shared_ptr<ProcessLauncher> launcher, bool usePortal)
    : launcher_(launcher ? std::move(launcher) : std::make_shared<SpawnProcessLauncher>()), usePortal_(usePortal) {}

bool DesktopPictureChooser::IsAvailable() const {
  return (usePortal_ && portal_.IsAvailable()) || SpawnProcessLauncher::IsOnPath(kProgram);
}

std::optional<std::filesystem::path> DesktopPictureChooser::ChoosePicture(const std::string& title) {
  if (usePortal_ && portal_.IsAvailable()) return portal_.ChoosePicture(title);
  return ChooseWithDialogProgram(title);
}

std::optional<std::filesystem::path> DesktopPictureChooser::ChooseWithDialogProgram(const std::string& title) {
  std::string answer;
  // Title and option form one argument, so a title with leading dashes is not taken for another
  // option.
  const int status =
      launcher_->RunForOutput({kProgram, "--file-selection", "--title=" + title,
                               "--file-filter=PNG, JPEG, WebP | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP"},
                              answer, kMaxAnswerBytes);
  if (status != 0) {
    if (status != 1)
      engine::Log::Warning("Picture chooser: " + std::string(kProgram) + " gave " + std::to_string(status));
    return std::nullopt;  // 1 is the player's cancel
  }
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  const std::filesystem::path chosen(answer);
  // Trailing line ends are gone by now, so a remaining newline means more than one plain path.
  if (answer.empty() || answer.find('\0') != std::string::npos || answer.find('\n') != std::string::npos ||
      !chosen.is_absolute()) {
    engine::Log::Warning("Picture chooser: not one absolute path: " + engine::EscapeForLog(answer));
    return std::nullopt;
  }
  return chosen;
}

}  // namespace Vantora
