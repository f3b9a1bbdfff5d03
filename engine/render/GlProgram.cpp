/*
 * Compiles and links a shader's two stages into a GL program and feeds it values. Build looks up
 * uniform locations once after linking and sorts them into samplers and the rest; SetValues then
 * writes the camera matrix, the time and the material's values through them, and needs the program
 * to be in use.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>
#include <variant>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

GLuint CompileStage(GLenum type, const std::string& src, const std::string& name, std::string_view purpose) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("Shader \"" + name + "\" does not compile" + std::string(purpose) + ": " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Returns an object even on failure, with ok not set to true. Both stages are compiled before
// either is checked, so one run logs the errors of both.
std::unique_ptr<GlProgram> GlProgram::Build(const Shader& shader, std::string_view purpose) {
  auto p = std::make_unique<GlProgram>();
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, shader.vertexSource, shader.name, purpose);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource, shader.name, purpose);
  if (vs && fs) {
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(p->id, sizeof(log), nullptr, log);
      Log::Error("Shader \"" + shader.name + "\" does not link" + std::string(purpose) + ": " + log);
    } else {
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
    }
  }
  // Shaders attached to a program are only marked here and live until it is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return p;
}

void GlProgram::SetValues(const Mat4& viewProjection, float seconds, const Material& material) const {
  // A location is -1 when the shader lacks the uniform or the linker found it unused.
  if (viewProj >= 0) glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
  if (time >= 0) glUniform1f(time, seconds);
  for (const auto& [name, value] : material.Values()) {
    auto u = uniforms.find(name);
    // Material values the shader has no uniform for are skipped, as are names that belong to
    // samplers.
    if (u == uniforms.end()) continue;
    if (const float* f = std::get_if<float>(&value)) {
      glUniform1f(u->second, *f);
    } else if (const Vec4* v = std::get_if<Vec4>(&value)) {
      glUniform4fv(u->second, 1, glm::value_ptr(*v));
    }
  }
}

}  // namespace engine
