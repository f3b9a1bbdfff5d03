#pragma once
// The GL side of drawing the scene: what the render system's walk gathered per material goes to the GPU here.
// A batch's vertices are streamed into a buffer of its own slot (mapped with the old contents given up,
// staged when the driver cannot map), its indices offset per renderer, then its program, blend and depth
// state, textures and one draw call. Also the per-camera target set-up (viewport, scissor, clears).
// Needs a current GL ES 3 context while it draws.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/Color32.h"
#include "engine/render/Renderer.h"

namespace engine {

struct GlProgram;
struct RenderStats;
class Shader;
class Texture2D;
enum class CameraClearFlags;

// A world-space vertex without texture coordinates: two thirds of a BatchVertex, for shaders that sample
// nothing (less to write and for the GPU to fetch).
struct CompactVertex {
  Vec3 position;
  Color32 color;
};

// One renderer's part of a batch: its own geometry, or a span of the walk's packed vertices.
struct BatchItem {
  const WorldGeometry* geometry = nullptr;
  uint32_t first = 0, count = 0;  // of the packed vertices, when geometry is null
  // Into the packed span, when geometry is null; null for a run of triangle soups (0, 1, 2, ... over the span).
  const std::vector<uint32_t>* indices = nullptr;
};

struct Batch {
  Material* material = nullptr;
  std::vector<BatchItem> items;  // in draw order
  size_t vertexCount = 0;
  bool sequential = true;  // every item's indices are 0, 1, 2, ...
};

// The walk's packed vertices the batches' spans point into (UVs in step with the vertices).
struct PackedVertices {
  const CompactVertex* vertices = nullptr;
  const Vec2* uvs = nullptr;
};

class GlBatcher {
 public:
  GlBatcher();
  ~GlBatcher();
  GlBatcher(const GlBatcher&) = delete;
  GlBatcher& operator=(const GlBatcher&) = delete;

  // Deletes the programs and buffers made so far; only while the context they were made in is current.
  void ReleaseGl();

  // Viewport (x, y, w, h) of a target `targetWidth` x `targetHeight`, the scissor limited to `area` when
  // given, and the camera's clear.
  void BeginCamera(const glm::ivec4& viewport, int targetWidth, int targetHeight, const std::optional<glm::ivec4>& area,
                   CameraClearFlags clear, const Color& background);
  // Draws one batch through slot `slot` (one slot per batch of a camera, so no buffer is written twice in a
  // frame); adds its draw call and vertices to `stats`.
  void Draw(const Batch& batch, const PackedVertices& packed, const Mat4& viewProj, float time, size_t slot,
            RenderStats& stats);
  // Leaves the state the interface's renderer and the host expect after a camera.
  void EndCamera();
  // The whole bound target black (nothing drew to it this frame).
  void ClearToBlack();
  // A full viewport over a bound target.
  void SetViewport(int width, int height);

 private:
  struct Slot;
  GlProgram* ProgramFor(const Shader& shader);
  Slot& SlotAt(size_t index);

  std::shared_ptr<Texture2D> white_;
  std::map<const Shader*, std::unique_ptr<GlProgram>> programs_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<unsigned char> stage_;  // vertices, only when the buffer cannot be mapped
  std::vector<uint32_t> indexStage_;
};

}  // namespace engine
