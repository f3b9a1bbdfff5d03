#pragma once
// The interface slider as the hint sees it. Holds the slider weakly: a slider destroyed first reads as 0.
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "game/puzzle/IHintSlider.h"

namespace Vantora {

class HintSliderView final : public IHintSlider {
 public:
  explicit HintSliderView(engine::Ref<engine::Slider> slider) : slider_(slider) {}
  float GetValue() const override { return slider_ ? slider_->NormalizedValue() : 0.f; }
  void SetValue(float value) override {
    if (slider_) slider_->SetNormalizedValue(value);
  }

 private:
  engine::Ref<engine::Slider> slider_;
};

}  // namespace Vantora
