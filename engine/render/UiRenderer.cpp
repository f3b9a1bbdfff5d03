#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/GlContextState.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct UiRenderer::Program {
  GLuint id = 0;
  bool ok = false;
  GLint viewProj = -1;
  GLint time = -1;
  std::unordered_map<std::string, GLint> uniforms;
  std::vector<std::pair<std::string, GLint>> samplers;
};

namespace {

GLuint CompileStage(GLenum type, const std::string& src, const std::string& name) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("Shader \"" + name + "\" does not compile for the interface: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

UiRenderer::UiRenderer()
    : spriteMaterial_(Material::Create("UI/Sprite", "UI Default")),
      white_(std::make_shared<Texture2D>(1, 1, Color32{})) {}

UiRenderer::~UiRenderer() {
  if (generation_ == 0 || generation_ != GlContextState::Current()) return;
  for (auto& [shader, p] : programs_)
    if (p->id) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

UiRenderer::Program* UiRenderer::ProgramFor(const Shader& shader) {
  auto it = programs_.find(&shader);
  if (it != programs_.end()) return it->second.get();
  auto p = std::make_unique<Program>();
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, shader.vertexSource, shader.name);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource, shader.name);
  if (vs && fs) {
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (ok) {
      p->ok = true;
      p->viewProj = glGetUniformLocation(p->id, "u_ViewProj");
      p->time = glGetUniformLocation(p->id, "_Time");
      GLint count = 0;
      glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
      for (GLint i = 0; i < count; ++i) {
        char uname[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p->id, static_cast<GLuint>(i), sizeof(uname), nullptr, &size, &type, uname);
        const GLint loc = glGetUniformLocation(p->id, uname);
        if (type == GL_SAMPLER_2D) {
          p->samplers.emplace_back(uname, loc);
        } else {
          p->uniforms[uname] = loc;
        }
      }
    } else {
      Log::Error("Shader \"" + shader.name + "\" does not link for the interface");
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return programs_.emplace(&shader, std::move(p)).first->second.get();
}

int UiRenderer::Draw(const UiDrawList& list, const Mat4& viewProj, float time) {
  if (GlContextState::Current() == 0 || list.Indices().empty()) return 0;
  if (generation_ != GlContextState::Current()) {
    // A new context: every GL name of the old one is gone.
    programs_.clear();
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
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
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
  if (anyDepth) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  int calls = 0;
  const Program* current = nullptr;
  for (const UiDrawCommand& c : list.Commands()) {
    if (c.indexCount == 0) continue;
    const Material& material = c.state.material ? *c.state.material : *spriteMaterial_;
    const std::shared_ptr<Shader>& shader = material.GetShader();
    if (!shader) continue;
    Program* p = ProgramFor(*shader);
    if (!p->ok) continue;
    if (p != current) {
      glUseProgram(p->id);
      current = p;
    }
    if (p->viewProj >= 0) glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (p->time >= 0) glUniform1f(p->time, time);
    for (const auto& [name, value] : material.Values()) {
      auto u = p->uniforms.find(name);
      if (u == p->uniforms.end()) continue;
      if (const float* f = std::get_if<float>(&value)) {
        glUniform1f(u->second, *f);
      } else if (const Vec4* v = std::get_if<Vec4>(&value)) {
        glUniform4fv(u->second, 1, glm::value_ptr(*v));
      }
    }
    GLint unit = 0;
    for (const auto& [name, loc] : p->samplers) {
      glActiveTexture(GL_TEXTURE0 + unit);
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
    if (c.state.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(c.state.clip.x, c.state.clip.y, std::max(0, c.state.clip.z), std::max(0, c.state.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (c.state.depth) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
