#pragma once
// Tweens of what the interface fades, moves and fills. Each dies with its component and has it as its
// target, so TweenSystem::Kill(component) stops it.
#include "engine/math/MathTypes.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;

TweenHandle TweenColor(Graphic& graphic, const Color& to, float duration);
TweenHandle TweenAlpha(Graphic& graphic, float to, float duration);
TweenHandle TweenAlpha(CanvasGroup& group, float to, float duration);
TweenHandle TweenAnchoredPosition(RectTransform& rect, const Vec2& to, float duration);
TweenHandle TweenScale(RectTransform& rect, const Vec3& to, float duration);
TweenHandle TweenValue(Slider& slider, float to, float duration);

}  // namespace engine
