#pragma once
// Draws interface draw lists with GL: one upload of the list's buffers, then one draw per command with its
// texture, material and scissor. Needs the host's GL context while it draws; made lazily on the first draw.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/math/MathTypes.h"

namespace engine {

struct GlProgram;

class Material;
class Shader;
class Texture2D;
class UiDrawList;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Into the framebuffer bound now (of `targetHeight` pixels, for the scissor); returns the draw calls made.
  // Clears depth first when the list holds depth-tested meshes, so they sort among themselves only.
  int Draw(const UiDrawList& list, const Mat4& viewProj, float time);
  // Pixels (x, y, width, height) outside which nothing is drawn, clips included; nullopt: the whole target.
  void SetArea(const std::optional<glm::ivec4>& area) { area_ = area; }

 private:
  GlProgram* ProgramFor(const Shader& shader);
  void Scissor(const glm::ivec4* clip) const;

  std::optional<glm::ivec4> area_;

  std::shared_ptr<Material> spriteMaterial_;
  std::shared_ptr<Texture2D> white_;
  std::map<const Shader*, std::unique_ptr<GlProgram>> programs_;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace engine
