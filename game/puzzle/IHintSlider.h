#pragma once
// The in-puzzle screen's hint slider as the hint sees it: a value in 0..1. The interface toolkit implements it.
namespace Vantora {

class IHintSlider {
 public:
  virtual ~IHintSlider() = default;
  virtual float GetValue() const = 0;
  virtual void SetValue(float value) = 0;
};

}  // namespace Vantora
