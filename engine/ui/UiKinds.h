#pragma once
// The interface's component kinds, as Component::KindTag values: the per-frame walk reads the tag instead
// of asking each component its type.
#include <cstdint>

namespace engine {

enum class UiKind : uint8_t { None = 0, RectTransform, CanvasGroup, RectMask, Graphic };

}  // namespace engine
