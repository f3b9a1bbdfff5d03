#pragma once
// What the back key asks of the in-puzzle screen: leave the puzzle, or leave the result for the gallery.
namespace Vantora {

class IPuzzleUI {
 public:
  virtual ~IPuzzleUI() = default;
  virtual void Back() = 0;
  virtual void ReturnToMenu() = 0;
};

}  // namespace Vantora
