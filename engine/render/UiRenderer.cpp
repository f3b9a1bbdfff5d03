/*
 * Turns a draw list into GL calls. Draw uploads the vertices and indices once, then walks the
 * commands in list order, so later ones paint over earlier ones. Each command takes its program
 * from a cache keyed by shader, gets its uniforms, textures, scissor and depth state, and draws
 * its run of indices. GL objects belong to one context generation and are made again when that
 * changes.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/BatchVertexLayout.h"
#include "engine/render/GlContextState.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace engine {

UiRenderer::UiRenderer()
    : spriteMaterial_(Material::Create("UI/Sprite", "UI Default")),
      white_(std::make_shared<Texture2D>(1, 1, Color32{})) {}

UiRenderer::~UiRenderer() {
  // Generation 0 means nothing was ever drawn; with another context current, these names are not
  // ours to delete.
  if (generation_ == 0 || generation_ != GlContextState::Current()) return;
  for (auto& [shader, p] : programs_)
    if (p->id) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

// Builds on first use and caches the result even when its `ok` is false, so a broken shader is not
// compiled again every frame.
GlProgram* UiRenderer::ProgramFor(const Shader& shader) {
  auto it = programs_.find(&shader);
  if (it != programs_.end()) return it->second.get();
  return programs_.emplace(&shader, GlProgram::Build(shader, " for the interface")).first->second.get();
}

int UiRenderer::Draw(const UiDrawList& list, const Mat4& viewProj, float time) {
  if (GlContextState::Current() == 0 || list.Indices().empty()) return 0;
  if (generation_ != GlContextState::Current()) {
    // A new context: every GL name of the old one is gone.
    programs_.clear();
    // Zeroing the names makes the block below create them again in the new context.
    vao_ = vbo_ = ibo_ = 0;
    generation_ = GlContextState::Current();
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The vertex array records these attributes together with the vertex buffer bound now, so this
    // runs once per context.
    SetBatchVertexAttributes();
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(BatchVertex)),
               list.Vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)),
               list.Indices().data(), GL_STREAM_DRAW);

  bool anyDepth = false;
  for (const UiDrawCommand& c : list.Commands()) anyDepth = anyDepth || c.state.depth;
  // The scissor and the depth mask both affect glClear: the clear stays within the area, if one is
  // set, and would do nothing with depth writes off.
  if (anyDepth) {
    Scissor(nullptr);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0 stores 0.5,
  // where the colour factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  int calls = 0;
  const GlProgram* current = nullptr;
  for (const UiDrawCommand& c : list.Commands()) {
    if (c.indexCount == 0) continue;
    const Material& material = c.state.material ? *c.state.material : *spriteMaterial_;
    const std::shared_ptr<Shader>& shader = material.GetShader();
    if (!shader) continue;
    GlProgram* p = ProgramFor(*shader);
    if (!p->ok) continue;
    // Neighbouring commands often share a program, so it is switched only on a change. The values
    // are still set for each command, since materials of one shader can differ.
    if (p != current) {
      glUseProgram(p->id);
      current = p;
    }
    p->SetValues(viewProj, time, material);
    GLint unit = 0;
    for (const auto& [name, loc] : p->samplers) {
      glActiveTexture(GL_TEXTURE0 + unit);
      // The command's own picture replaces only `_MainTex`, a render texture first. Other
      // samplers, or a command without a picture, use the material's texture, else white, which
      // leaves a multiplied colour unchanged.
      if (name == "_MainTex" && c.state.renderTexture) {
        glBindTexture(GL_TEXTURE_2D, c.state.renderTexture->ColorTexture());
      } else if (name == "_MainTex" && c.state.texture) {
        c.state.texture->Bind();
      } else {
        std::shared_ptr<Texture2D> tex = material.GetTexture(name);
        (tex ? tex : white_)->Bind();
      }
      glUniform1i(loc, unit);
      ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    Scissor(c.state.clipped ? &c.state.clip : nullptr);
    if (c.state.depth) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
    }
    // With an index buffer bound, the pointer argument is a byte offset: `firstIndex` 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  // Resets the state changed above so that later drawing does not inherit it; depth writes must be
  // on again for the next depth clear.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return calls;
}

void UiRenderer::Scissor(const glm::ivec4* clip) const {
  if (!clip && !area_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glm::ivec4 r = clip ? *clip : *area_;
  // Both limits hold, so their overlap is used: clip {10, 10, 100, 50} in area {50, 0, 100, 40}
  // gives {50, 10, 60, 30}.
  if (clip && area_) {
    const glm::ivec4& a = *area_;
    const int x0 = std::max(r.x, a.x), y0 = std::max(r.y, a.y);
    const int x1 = std::min(r.x + r.z, a.x + a.z), y1 = std::min(r.y + r.w, a.y + a.w);
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  glEnable(GL_SCISSOR_TEST);
  // Rectangles that do not meet give a negative size, which glScissor rejects as an error, leaving
  // the old box in force; zero draws nothing.
  glScissor(r.x, r.y, std::max(0, r.z), std::max(0, r.w));
}

}  // namespace engine
