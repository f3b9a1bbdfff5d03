#pragma once
// A tween of one value reached through a getter and a setter: float, Vec2/3/4, Quat or Color.
// The start value is read when the delay is over, so a tween queued behind another (in a sequence, or
// after a delay) starts from wherever the value stands then.
#include <functional>
#include <type_traits>

#include "engine/math/MathTypes.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                   std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// Eased progress e may leave [0, 1] (Back, Elastic): the mix then extrapolates.
inline float TweenMix(float a, float b, float e) { return a + (b - a) * e; }
inline Vec2 TweenMix(const Vec2& a, const Vec2& b, float e) { return a + (b - a) * e; }
inline Vec3 TweenMix(const Vec3& a, const Vec3& b, float e) { return a + (b - a) * e; }
inline Vec4 TweenMix(const Vec4& a, const Vec4& b, float e) { return a + (b - a) * e; }
inline Color TweenMix(const Color& a, const Color& b, float e) { return Lerp(a, b, e); }
// Along the shorter arc between the two orientations.
inline Quat TweenMix(const Quat& a, const Quat& b, float e) { return glm::normalize(glm::slerp(a, b, e)); }

// A relative end value is an offset from the start: added, or for a rotation applied after it.
template <class T>
T TweenOffset(const T& start, const T& offset) {
  if constexpr (std::is_same_v<T, Quat>) {
    return start * offset;
  } else if constexpr (std::is_same_v<T, Color>) {
    return {start.r + offset.r, start.g + offset.g, start.b + offset.b, start.a + offset.a};
  } else {
    return start + offset;
  }
}

template <class T>
class ValueTween final : public Tween {
  static_assert(kTweenable<T>, "tweens drive float, Vec2, Vec3, Vec4, Quat or Color values");

 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTween(Getter getter, Setter setter, const T& end, float duration, const Object* lifetime)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end), end_(end) {
    SetLifetime(lifetime);
  }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 private:
  void Begin() override {
    start_ = getter_();
    end_ = IsRelative() ? TweenOffset(start_, endParam_) : endParam_;
  }
  void Apply(float, float fraction) override {
    // The exact end value at the end, whatever the mix's rounding.
    if (fraction >= 1.f) {
      setter_(end_);
    } else if (fraction <= 0.f) {
      setter_(start_);
    } else {
      setter_(TweenMix(start_, end_, Ease(ease_, fraction)));
    }
  }
  Getter getter_;
  Setter setter_;
  T endParam_;
  T start_{};
  T end_;
};

}  // namespace engine
