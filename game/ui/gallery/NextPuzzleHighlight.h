#pragma once
// Which gallery button carries the next-puzzle highlight. A new choice takes the highlight off the button
// that had it; no button found leaves none highlighted (the last one is still remembered).
#include <optional>

#include "game/ui/gallery/PuzzlesGaleryModel.h"

namespace Vantora {

class NextPuzzleHighlight {
 public:
  using ButtonRef = PuzzlesGaleryModel::ButtonRef;

  // SetNewActive: returns the button whose highlight must be removed, if any.
  std::optional<ButtonRef> SetNewActive(std::optional<ButtonRef> button) {
    std::optional<ButtonRef> removed;
    if (animated_) removed = remembered_;
    animated_ = false;
    if (!button) return removed;
    remembered_ = *button;
    animated_ = true;
    return removed;
  }
  // The button highlighted now, or nullopt.
  std::optional<ButtonRef> Animated() const { return animated_ ? remembered_ : std::optional<ButtonRef>(); }
  const std::optional<ButtonRef>& NextActiveButtonView() const { return remembered_; }

 private:
  std::optional<ButtonRef> remembered_;
  bool animated_ = false;
};

}  // namespace Vantora
