#pragma once
// The start-up scene's interface: a camera clearing to the backdrop colour, and the canvas tagged "MainCanvas"
// with the sky backdrop, the full-screen safe area the terms panel and pop-ups go under, and the cover fade
// (hidden, in front).
namespace engine {
class World;
class Canvas;
}  // namespace engine

namespace Vantora {

class StartupCanvas {
 public:
  static engine::Canvas& Build(engine::World& world);
};

}  // namespace Vantora
