#pragma once
// The cut-outs of the screen the platform reports (a notched phone's), in window units: left, bottom, right,
// top. The desktop reports none; in the browser the page measures them again whenever its size or the phone's
// orientation changes, so a turned phone gets its new insets.
#include "engine/math/MathTypes.h"

namespace engine {

Vec4 PlatformScreenInsets();

// The safe area (x, y, width, height in pixels, origin bottom-left) of a `width` x `height` drawable whose
// window has `insets` in window units, `scale` pixels each. No insets give the zero rect (the whole screen);
// insets wider than the screen leave one pixel.
Vec4 SafeAreaFromInsets(int width, int height, const Vec4& insets, float scale);

}  // namespace engine
