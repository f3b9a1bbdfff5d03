#pragma once
// The interface's geometry for one canvas and one frame: one vertex and one index buffer, and commands that
// each draw a run of indices with one texture, material and clip rectangle. A new command starts only when
// that state changes, so neighbours that share it are one draw call.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Material;
class RenderTexture;
class Texture2D;

struct UiDrawState {
  Texture2D* texture = nullptr;            // null: white
  RenderTexture* renderTexture = nullptr;  // drawn in place of `texture` when set
  const Material* material = nullptr;      // null: the interface's own sprite material
  glm::ivec4 clip{0, 0, 0, 0};             // pixels x, y, width, height of the target
  bool clipped = false;
  bool depth = false;  // depth-tested (a 3D mesh placed in the interface)
  friend bool operator==(const UiDrawState&, const UiDrawState&) = default;
};

struct UiDrawCommand {
  UiDrawState state;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiDrawList {
 public:
  void Clear();
  // Makes `state` current: appends a command unless the last one already has it.
  void SetState(const UiDrawState& state);
  // Adds vertices and triangles (indices relative to the vertices added) under the current state.
  void Add(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
  void AddQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);

  const std::vector<BatchVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<UiDrawCommand>& Commands() const { return commands_; }
  // The objects the states point at stay alive while the list is drawn.
  void Keep(std::shared_ptr<const void> holder) { holders_.push_back(std::move(holder)); }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<std::shared_ptr<const void>> holders_;
};

}  // namespace engine
