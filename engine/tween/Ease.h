#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the progress of its value. Every curve
// gives exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic overshoot in between.
#include <cstdint>
#include <string_view>

namespace engine {

enum class EaseType : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr EaseType kLastEaseType = EaseType::InOutBounce;

// The easing of every tween that names none: a gentle slow-down at the end.
inline constexpr EaseType kDefaultEase = EaseType::OutQuad;

// Progress outside [0, 1] is clamped first.
float Ease(EaseType type, float t);

std::string_view ToString(EaseType type);

}  // namespace engine
