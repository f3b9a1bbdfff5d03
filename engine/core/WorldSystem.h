#pragma once
// A per-world service driven by the frame loop (input dispatch, tweens, rendering, ...).
namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Before the components' starts and updates (input is dispatched here).
  virtual void BeforeUpdate(World&) {}
  // After the components' updates and the routines.
  virtual void Update(World&) {}
  // After the components' late updates.
  virtual void LateUpdate(World&) {}
  virtual void Render(World&) {}
  // After end-of-frame routines and destruction; the frame is over.
  virtual void EndFrame(World&) {}
  // The world is loading another scene (after the old roots were destroyed).
  virtual void SceneLoaded(World&) {}
};

}  // namespace engine
