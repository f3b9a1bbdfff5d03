/*
 * Turns a step's file name into an output path and passes pointer changes to the host, remembering
 * the last one.
 */
#include "engine/automation/AutomationContext.h"

namespace engine {

std::filesystem::path AutomationContext::OutputPath(const std::string& file) const {
  const std::filesystem::path p(file);
  return p.is_absolute() ? p : outputDir / p;
}

void AutomationContext::SetPointer(const Vec2& pixel, bool pressed) {
  // Called before the state below changes, since the default hook compares `pressed` with the old
  // `pointerPressed`.
  if (pointer) pointer(pixel, pressed);
  pointerPressed = pressed;
  pointerPosition = pixel;
}

}  // namespace engine
