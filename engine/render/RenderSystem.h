#pragma once
// Draws the world's cameras each frame (the Render phase of World::Step), batching renderers by material:
// the world-space geometry of every renderer sharing a material goes into one dynamic buffer and one draw.
// Cameras without a target texture draw into the screen buffer, which the host presents and screenshots read.
// Needs a current GL ES 3 context (the host's) while it draws.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

struct GlProgram;

class Camera;
class Shader;
class Texture2D;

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

  // Renderers join while enabled and active (they do it themselves).
  void Register(Renderer& r);
  void Unregister(Renderer& r);
  size_t RendererCount() const { return renderers_.size(); }
  void RegisterCamera(Camera& c);
  void UnregisterCamera(Camera& c);

 private:
  struct Slot;
  struct Group {
    Material* material = nullptr;
    std::vector<const WorldGeometry*> items;  // this frame's geometry of each renderer in the group
  };

  void ScanWorld(World& world);
  GlProgram* ProgramFor(const Shader& shader);
  void DrawGroup(const Group& group, const Mat4& viewProj, float time, size_t slotIndex);
  void DeliverVisibility();

  RenderTexture screen_;
  std::vector<Renderer*> renderers_;
  std::vector<uint8_t> visibility_;  // per renderer, in step with renderers_
  std::vector<Camera*> cameras_;
  std::vector<Camera*> drawOrder_;
  bool scanned_ = false;
  RenderStats stats_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Texture2D> white_;
  std::map<const Shader*, std::unique_ptr<GlProgram>> programs_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Group> groups_;
  std::unordered_map<const Material*, size_t> groupOf_;
  struct CompactVertex {
    Vec3 position;
    Color32 color;
  };
  std::vector<unsigned char> stage_;  // vertices, only when the buffer cannot be mapped
  std::vector<uint32_t> indexStage_;
  uint64_t generation_ = 0;
};

}  // namespace engine
