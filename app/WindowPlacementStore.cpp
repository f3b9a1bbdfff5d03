/*
 * Carries a window placement between five integer keys in the preference store, a WindowPlacement
 * value and the host options. Load checks what it reads against the header's size and offset
 * limits, while Save writes its argument unchecked, so an out-of-range placement is refused at the
 * next read, not at the write.
 */
#include "app/WindowPlacementStore.h"

#include <cstdlib>

#include "engine/log/Log.h"

namespace vantora_app {
namespace {

constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";

}  // namespace

std::optional<engine::WindowPlacement> WindowPlacementStore::Load(const engine::PrefStore& prefs) {
  // The four geometry keys count as one record: if one is absent the result is nullopt without a
  // warning. The fullscreen key may be missing and then means windowed.
  for (const char* key : {kX, kY, kWidth, kHeight}) {
    if (!prefs.HasKey(key)) return std::nullopt;
  }
  engine::WindowPlacement p;
  p.x = prefs.GetInt(kX);
  p.y = prefs.GetInt(kY);
  p.width = prefs.GetInt(kWidth);
  p.height = prefs.GetInt(kHeight);
  p.fullscreen = prefs.GetInt(kFullscreen, 0) == 1;
  const bool sizeOk = p.width >= kMinSize && p.width <= kMaxSize && p.height >= kMinSize && p.height <= kMaxSize;
  // Widened before abs because the lowest int has no positive int counterpart.
  const bool placeOk = std::abs(static_cast<long>(p.x)) <= kMaxOffset && std::abs(static_cast<long>(p.y)) <= kMaxOffset;
  if (!sizeOk || !placeOk) {
    engine::Log::Warning("vantora: ignoring the stored window placement " + std::to_string(p.width) + "x" +
                         std::to_string(p.height) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    return std::nullopt;
  }
  return p;
}

void WindowPlacementStore::Save(engine::PrefStore& prefs, const engine::WindowPlacement& p) {
  prefs.SetInt(kX, p.x);
  prefs.SetInt(kY, p.y);
  prefs.SetInt(kWidth, p.width);
  prefs.SetInt(kHeight, p.height);
  prefs.SetInt(kFullscreen, p.fullscreen ? 1 : 0);
}

void WindowPlacementStore::Apply(const engine::WindowPlacement& p, engine::HostOptions& options) {
  options.x = p.x;
  options.y = p.y;
  options.width = p.width;
  options.height = p.height;
  options.fullscreen = p.fullscreen;
}

}  // namespace vantora_app
