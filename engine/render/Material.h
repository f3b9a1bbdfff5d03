#pragma once
// A shader plus named parameters (floats, vectors, colours, textures). Materials are shared by the renderers
// that hold them: a change shows on every one. A copy starts with the same values and is independent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Shader.h"

namespace engine {

class Material : public Asset {
 public:
  // Starts from the shader's parameter defaults. A null shader draws with "Unlit/VertexColor".
  explicit Material(std::shared_ptr<Shader> shader);
  // By built-in shader name (see Shader::Find).
  static std::shared_ptr<Material> Create(const std::string& shaderName, std::string materialName = {});
  // An independent copy named "<name> (Instance)".
  static std::shared_ptr<Material> CopyOf(const Material& source);

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue);

  void SetFloat(const std::string& param, float value);
  void SetVector(const std::string& param, const Vec4& value);
  void SetColor(const std::string& param, const Color& value);
  void SetTexture(const std::string& param, std::shared_ptr<Texture2D> texture);
  // The value, or `fallback` when the parameter is absent or of another kind.
  float GetFloat(const std::string& param, float fallback = 0.f) const;
  Vec4 GetVector(const std::string& param, const Vec4& fallback = Vec4(0)) const;
  Color GetColor(const std::string& param, const Color& fallback = Color::White()) const;
  std::shared_ptr<Texture2D> GetTexture(const std::string& param) const;
  bool HasProperty(const std::string& param) const { return values_.count(param) != 0; }

  // "_Color", the main tint.
  Color GetMainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }

  const std::map<std::string, MaterialValue>& Values() const { return values_; }
  uint64_t Version() const { return version_; }

  // The program the renderer draws this material with: the shader's plain variant while the parameters
  // allow it (Shader::plainWhen), else the shader itself.
  const Shader& ShaderToDraw() const;

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, MaterialValue> values_;
  int renderQueue_ = 2000;
  uint64_t version_ = 1;
  mutable const Shader* toDraw_ = nullptr;
  mutable uint64_t toDrawVersion_ = 0;
};

}  // namespace engine
