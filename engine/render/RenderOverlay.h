#pragma once
// A world system that draws over the cameras' frame, into the screen buffer, after every camera drew and
// before the frame is resolved (the interface's canvases). The render system asks the world for the first
// one each frame, so nothing holds a pointer that could outlive it.
#include <optional>

#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/render/FrameHash.h"

namespace engine {

class RenderTexture;
struct RenderStats;

class RenderOverlay : public WorldSystem {
 public:
  // `screen` is bound for drawing; draw calls made here are added to `stats`.
  virtual void DrawOverlay(World& world, RenderTexture& screen, RenderStats& stats) = 0;
  // Adds everything DrawOverlay would draw this frame to `hash`, so an unchanged frame can be skipped.
  // An overlay that cannot tell adds something new every time, and every frame is drawn.
  virtual void HashContent(World& /*world*/, FrameHash& hash) { hash.Add(++unknownContent_); }
  // The screen pixels (x, y, width, height) outside which this frame draws what the last drawn frame drew,
  // when only the overlay changed; nullopt when that is not known (everything is drawn again).
  virtual std::optional<glm::ivec4> ChangedArea() { return std::nullopt; }
  // The frame was drawn: it is what the next ChangedArea compares with.
  virtual void FrameDrawn() {}

  // Set by the render system while it draws only part of the screen: nothing may be drawn outside it.
  std::optional<glm::ivec4> drawArea;

 private:
  uint64_t unknownContent_ = 0;
};

}  // namespace engine
