#pragma once
// The press-and-release scale of a button: down to pressScalePerc of the rest scale while pressed, a small
// overshoot on release, back to rest when the pointer leaves while held. Only one tween runs at a time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/tween/TweenHandle.h"

namespace Vantora {

class ButtonAnimation : public engine::Component,
                        public engine::IPointerPressHandler,
                        public engine::IPointerReleaseHandler,
                        public engine::IPointerExitHandler {
 public:
  // Share of the release sequence spent on the overshoot; the rest returns to the rest scale.
  static constexpr float RELEASE_UP_SHARE = 0.6f;
  static constexpr float EXIT_RETURN_SEC = 0.1f;

  float pressScalePerc = 0.95f;
  float pressDurationSec = 0.2f;
  float releaseScalePerc = 1.03f;
  float releaseDurationSec = 0.3f;
  // What is scaled; the component's own object when unset.
  engine::Ref<engine::GameObject> transformToScale;
  bool isScaleUp = true;
  REFLECT(ButtonAnimation, pressScalePerc, pressDurationSec, releaseScalePerc, releaseDurationSec, transformToScale,
          isScaleUp)

  void OnCreate() override;
  void OnPointerPressed(engine::PointerEventData& e) override { OnPointerDown(e); }
  void OnPointerReleased(engine::PointerEventData& e) override { OnPointerUp(e); }
  void OnPointerExit(engine::PointerEventData& e) override;

  virtual void OnPointerDown(engine::PointerEventData& e);
  virtual void OnPointerUp(engine::PointerEventData& e);
  virtual void PointerDown();
  virtual void PointerUp();
  void RunDownAnimation(const engine::Vec3& scale);
  void RunUpAnimation(bool isScaleUpParam, const engine::Vec3& scale);
  void SetStartScale(const engine::Vec3& newStartScale) { _startScale = newStartScale; }

  const engine::Vec3& StartScale() const { return _startScale; }
  bool IsDown() const { return _isDown; }
  bool IsTweeningInProgress() const { return _isTweeningInProgress; }

 private:
  void KillTween();
  engine::Transform& Target();

  engine::Vec3 _startScale{1.f, 1.f, 1.f};
  engine::TweenHandle _currentTween;
  bool _isDown = false;
  bool _isTweeningInProgress = false;
};

}  // namespace Vantora
