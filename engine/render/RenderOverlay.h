#pragma once
// A world system that draws over the cameras' frame, into the screen buffer, after every camera drew and
// before the frame is resolved (the interface's canvases). The render system asks the world for the first
// one each frame, so nothing holds a pointer that could outlive it.
#include "engine/core/WorldSystem.h"

namespace engine {

class RenderTexture;
struct RenderStats;

class RenderOverlay : public WorldSystem {
 public:
  // `screen` is bound for drawing; draw calls made here are added to `stats`.
  virtual void DrawOverlay(World& world, RenderTexture& screen, RenderStats& stats) = 0;
};

}  // namespace engine
