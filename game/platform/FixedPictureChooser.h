#pragma once
// A chooser that shows nothing and answers every request with one file: headless runs (a script's
// `--chosen-picture FILE`, or no file: no chooser at all) and tests.
#include <atomic>

#include "game/platform/PictureChooser.h"

namespace Vantora {

class FixedPictureChooser final : public PictureChooser {
 public:
  FixedPictureChooser() = default;
  explicit FixedPictureChooser(std::optional<std::filesystem::path> answer, bool available = true)
      : answer_(std::move(answer)), available_(available) {}

  bool IsAvailable() const override { return available_; }
  std::optional<std::filesystem::path> ChoosePicture(const std::string&) override {
    ++calls;
    return available_ ? answer_ : std::nullopt;
  }

  std::atomic<int> calls{0};  // asked from the game's worker

 private:
  std::optional<std::filesystem::path> answer_;
  bool available_ = false;
};

}  // namespace Vantora
