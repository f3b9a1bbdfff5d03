/*
 * Maps a tween's linear progress to eased progress, and easing types to their names. Ease pins
 * both ends, so the formulas in its switch only see t strictly between 0 and 1. Out curves are the
 * In curves turned around, 1 - f(1 - t), and in-out curves run each at double speed over half the
 * range, meeting at 0.5. Back and Elastic curves leave the 0 to 1 range on the way, so callers
 * must accept such values.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves (about 10 %), and its in-out variant.
constexpr float kBack = 1.70158f;
// Each half of an in-out curve is scaled by 0.5, which halves its overshoot too. This larger
// factor, about 2.595, overshoots by 20 %, leaving 10 % after the halving.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1. Since n is d squared, the first reaches 1 at t = 1/d. Each later
// arc shifts t to its own lowest point: the second spans 0.5/d either side, adding 0.25 to its
// floor of 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.f - Pow(1.f - t, n); }
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) * 0.5f; }

}  // namespace

// The negated test for the start also catches NaN, which therefore eases to 0.
float Ease(EaseType type, float t) {
  // The end points are exact whatever the curve's arithmetic gives there.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InSine:
      return 1.f - std::cos(t * kPi * 0.5f);
    case EaseType::OutSine:
      return std::sin(t * kPi * 0.5f);
    case EaseType::InOutSine:
      return -(std::cos(kPi * t) - 1.f) * 0.5f;
    case EaseType::InQuad:
      return InPow(t, 2);
    case EaseType::OutQuad:
      return OutPow(t, 2);
    case EaseType::InOutQuad:
      return InOutPow(t, 2);
    case EaseType::InCubic:
      return InPow(t, 3);
    case EaseType::OutCubic:
      return OutPow(t, 3);
    case EaseType::InOutCubic:
      return InOutPow(t, 3);
    case EaseType::InQuart:
      return InPow(t, 4);
    case EaseType::OutQuart:
      return OutPow(t, 4);
    case EaseType::InOutQuart:
      return InOutPow(t, 4);
    case EaseType::InQuint:
      return InPow(t, 5);
    case EaseType::OutQuint:
      return OutPow(t, 5);
    case EaseType::InOutQuint:
      return InOutPow(t, 5);
    case EaseType::InExpo:
      // Starts near 2^-10, about 0.001, rather than at 0; the early return supplies the exact end.
      return std::exp2(10.f * t - 10.f);
    case EaseType::OutExpo:
      return 1.f - std::exp2(-10.f * t);
    case EaseType::InOutExpo:
      return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
    case EaseType::InCirc:
      // An arc of a circle; t below 1 keeps the root's argument positive.
      return 1.f - std::sqrt(1.f - t * t);
    case EaseType::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case EaseType::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                      : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) * 0.5f;
    // The sine repeats every 0.3 of t. The offset 10.75 puts it at -1 when t reaches 1, so the
    // curve arrives at 1.
    case EaseType::InElastic: {
      constexpr float c = 2.f * kPi / 3.f;
      return -std::exp2(10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
    }
    case EaseType::OutElastic: {
      constexpr float c = 2.f * kPi / 3.f;
      return std::exp2(-10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
    }
    case EaseType::InOutElastic: {
      constexpr float c = 2.f * kPi / 4.5f;
      // The offset makes the sine -1 at t = 0.5, where both branches give 0.5.
      const float s = std::sin((20.f * t - 11.125f) * c);
      return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * s) * 0.5f : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
    }
    case EaseType::InBack:
      return (kBack + 1.f) * t * t * t - kBack * t * t;
    case EaseType::OutBack: {
      // u runs from -1 to 0, so this is the InBack cubic mirrored, overshooting above 1.
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case EaseType::InOutBack: {
      if (t < 0.5f) return (4.f * t * t * ((kBackInOut + 1.f) * 2.f * t - kBackInOut)) * 0.5f;
      const float u = 2.f * t - 2.f;
      return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
    }
    case EaseType::InBounce:
      return 1.f - OutBounce(1.f - t);
    case EaseType::OutBounce:
      return OutBounce(t);
    case EaseType::InOutBounce:
      // The first half plays the bounce backwards: t = 0.25 takes OutBounce(0.5) = 0.765625 and
      // returns about 0.117.
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
  }
  // Reached only by a value outside the listed types, which then eases linearly.
  return t;
}

std::string_view ToString(EaseType type) {
  // Indexed by the enumerator's value, so the order must match EaseType; a type inserted there
  // needs its name at the same position here.
  static constexpr std::string_view kNames[] = {
      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
      "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
      "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
      "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
  };
  const auto i = static_cast<size_t>(type);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
