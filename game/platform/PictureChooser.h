#pragma once
// The platform's way for the player to pick one picture file for "My pictures". The call blocks until the
// player answers, so the game makes it off the main thread.
#include <filesystem>
#include <optional>
#include <string>

namespace Vantora {

class PictureChooser {
 public:
  virtual ~PictureChooser() = default;
  // Whether a chooser exists on this system (the "+" tile says so when not).
  virtual bool IsAvailable() const = 0;
  // The chosen file, absolute; nothing when the player cancelled or no chooser could be shown.
  virtual std::optional<std::filesystem::path> ChoosePicture(const std::string& title) = 0;
};

}  // namespace Vantora
