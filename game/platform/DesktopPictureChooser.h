#pragma once
// The desktop's file dialog through zenity (Debian's plain dialog program), started with an argument
// vector: the title is passed as one argument and never read by a shell.
#include <memory>

#include "game/platform/PictureChooser.h"
#include "game/platform/ProcessLauncher.h"

namespace Vantora {

class DesktopPictureChooser final : public PictureChooser {
 public:
  static constexpr const char* kProgram = "zenity";
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;

  explicit DesktopPictureChooser(std::shared_ptr<ProcessLauncher> launcher = nullptr);
  bool IsAvailable() const override;
  std::optional<std::filesystem::path> ChoosePicture(const std::string& title) override;

 private:
  std::shared_ptr<ProcessLauncher> launcher_;
};

}  // namespace Vantora
