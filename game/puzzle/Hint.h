#pragma once
// Drives the hint slider from the current puzzle's solution progress: on every enabling it glides to the
// progress over GlideSeconds, then follows the puzzle each frame until disabled.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/puzzle/IHintSlider.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

class Hint : public engine::Component {
 public:
  static constexpr float GlideSeconds = 0.5f;

  // Set by the screen that owns the slider.
  std::shared_ptr<IHintSlider> HintSlider;
  bool IsInitialized = false;
  engine::Ref<Vantora::Shardgram> Shardgram;
  REFLECT(Hint, IsInitialized, Shardgram)

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  engine::TweenHandle glide_;
};

}  // namespace Vantora
