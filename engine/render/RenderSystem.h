#pragma once
// Draws the world's cameras each frame (the Render phase of World::Step), batching renderers by material:
// the walk here culls and groups them, and the GlBatcher streams each material's world-space geometry into
// one buffer and one draw.
// What the walk over renderers reads each frame is packed here, in registration order: per renderer its
// object, transform, mesh and the versions they had, and the world-space vertices of every mesh renderer in
// one array, remade only when its transform or mesh changed. An object whose placement is in the world's
// PoseStore is read from there: culled and moved without touching its transform.
// Cameras without a target texture draw into the screen buffer, which the host presents and screenshots read.
// Needs a current GL ES 3 context (the host's) while it draws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/PoseStore.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/GlBatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class GameObject;
class Mesh;
class MeshFilter;
class Transform;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int renderersDrawn = 0;
  int64_t verticesUploaded = 0;
};

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(int screenSamples = 1);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render(World& world) override;
  // Draws one camera now into `target`, or the screen buffer when null.
  void RenderCamera(World& world, Camera& camera, RenderTexture* target);

  // The screen-sized buffer cameras without a target draw into (sized from the world's Display).
  RenderTexture& ScreenTarget() { return screen_; }
  Image ReadScreen() { return screen_.ReadPixels(); }
  // Totals since the last Render(World&) began.
  const RenderStats& Stats() const { return stats_; }

  // Frames on demand: Render draws only when what it would draw differs from the last frame it drew
  // (screen size, cameras, renderers' placement, meshes, materials, textures, the overlay, shaders still
  // animating with time); off (the default), it draws every frame.
  void SetDrawOnDemand(bool on) { onDemand_ = on; }
  // While suspended (a hidden window) nothing is drawn; the first frame after draws again.
  void SetSuspended(bool suspended);
  // Whether the last Render drew into the screen buffer.
  bool DrewLastFrame() const { return drewLastFrame_; }
  // Draws the current state now, whatever changed (a screenshot after skipped frames).
  void Redraw(World& world);

  // Renderers join while enabled and active (they do it themselves).
  void Register(Renderer& r);
  void Unregister(Renderer& r);
  size_t RendererCount() const { return renderers_.size(); }
  void RegisterCamera(Camera& c);
  void UnregisterCamera(Camera& c);

 private:
  // One registered renderer, in step with renderers_: what the walk reads without touching the renderer's
  // own geometry. Mesh renderers keep their world-space vertices in packedVertices_ [first, first + count).
  struct Entry {
    Renderer* renderer = nullptr;
    const GameObject* owner = nullptr;
    const Mesh* mesh = nullptr;  // the mesh the packed vertices were made from (held in meshes_)
    uint64_t transformVersion = 0;
    uint64_t meshVersion = 0;
    Bounds bounds;
    uint32_t first = 0, count = 0;
    uint32_t pose = kNoPose;  // the owner's slot in the world's PoseStore
    bool packed = false;      // a plain MeshRenderer, drawn from the packed vertices
    bool sequential = false;  // the mesh's indices are 0, 1, 2, ...
    bool drawable = false;    // the mesh has vertices and triangles
  };

  static constexpr uint32_t kNoPose = static_cast<uint32_t>(-1);
  // Brings a packed entry's vertices up to date (from `pose` when posed); false when it has nothing to draw.
  bool RefreshPacked(size_t index, const PoseStore::Pose* pose);
  // Its rare part: the filter looked up again, a changed mesh packed again; false when there is no mesh.
  bool RepackMesh(size_t index);
  // The world's pose store, with every entry's slot looked up again after a join or a leave.
  const PoseStore* ResolvePoses(World& world);
  void CompactPacked();
  void ScanWorld(World& world);
  void DeliverVisibility();
  // What the cameras would draw, and what the overlay would (apart, so a change of the overlay alone can be
  // drawn in its own area).
  uint64_t HashScene(World& world);
  void Draw(World& world, const std::optional<glm::ivec4>& area);

  RenderTexture screen_;
  std::vector<Renderer*> renderers_;
  std::vector<uint8_t> visibility_;  // per renderer, in step with renderers_
  std::vector<Entry> entries_;       // in step with renderers_
  // A packed entry's filter with its life token held apart, so the walk can ask for both ahead of use.
  struct FilterHandle {
    MeshFilter* filter = nullptr;
    std::shared_ptr<bool> alive;
    const void* meshField = nullptr;  // &filter->mesh, taken while the filter lived
    MeshFilter* Get() const { return alive && *alive ? filter : nullptr; }
  };
  std::vector<FilterHandle> filters_;          // in step with renderers_ (packed entries only)
  std::vector<std::shared_ptr<Mesh>> meshes_;  // in step with renderers_: keeps Entry::mesh's address unique
  std::vector<CompactVertex> packedVertices_;
  std::vector<Vec2> packedUVs_;     // in step with packedVertices_
  std::vector<Vec3> packedLocals_;  // in step with packedVertices_: the mesh's own positions, read in order
  size_t packedGarbage_ = 0;        // vertices no entry uses any more
  const PoseStore* poses_ = nullptr;
  uint64_t posesMembership_ = 0;  // of poses_, when the entries' slots were looked up
  std::vector<Camera*> cameras_;
  std::vector<Camera*> drawOrder_;
  bool scanned_ = false;
  RenderStats stats_;
  std::shared_ptr<Material> defaultMaterial_;
  GlBatcher batcher_;
  std::vector<Batch> groups_;  // this camera's renderers per material, in registration order
  std::unordered_map<const Material*, size_t> groupOf_;
  uint64_t generation_ = 0;
  bool onDemand_ = false;
  bool suspended_ = false;
  bool drewLastFrame_ = false;
  bool hashValid_ = false;
  uint64_t lastSceneHash_ = 0, lastOverlayHash_ = 0;
  std::optional<glm::ivec4> area_;  // of the screen, while a frame draws only part of it
};

}  // namespace engine
