/*
 * Keeps a shader's parameters as a map from name to value, filled from the shader's defaults and
 * changed through the setters. The setters raise a version counter, and ShaderToDraw compares it
 * with the version it last worked from to decide whether its cached choice of shader still holds.
 * The getters read the same map and return a fallback when a name is missing or holds another kind
 * of value.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  // Has to come first: the lines below read the defaults, queue and name through this pointer.
  if (!shader_) shader_ = Shader::Find("Unlit/VertexColor");
  values_ = shader_->defaults;
  renderQueue_ = shader_->renderQueue;
  name = shader_->name;
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName, std::string materialName) {
  auto m = std::make_shared<Material>(Shader::Find(shaderName));
  if (!materialName.empty()) m->name = std::move(materialName);
  return m;
}

std::shared_ptr<Material> Material::CopyOf(const Material& source) {
  auto m = std::make_shared<Material>(source);
  m->name = source.name + " (Instance)";
  m->version_ = 1;
  return m;
}

void Material::SetRenderQueue(int queue) {
  renderQueue_ = queue;
  ++version_;
}

void Material::SetFloat(const std::string& param, float value) {
  values_[param] = value;
  ++version_;
}

void Material::SetVector(const std::string& param, const Vec4& value) {
  values_[param] = value;
  ++version_;
}

void Material::SetColor(const std::string& param, const Color& value) { SetVector(param, value.ToVec4()); }

void Material::SetTexture(const std::string& param, std::shared_ptr<Texture2D> texture) {
  values_[param] = std::move(texture);
  ++version_;
}

const Shader& Material::ShaderToDraw() const {
  if (toDraw_ && toDrawVersion_ == version_) return *toDraw_;
  bool plain = shader_->plain != nullptr;
  // Each condition must be met by an equal stored value, and a missing parameter counts as unmet.
  // If the one condition asks for 0, a stored 0 picks the plain variant and 0.5 the full shader.
  // With no conditions, the plain variant is used whenever it exists.
  for (auto it = shader_->plainWhen.begin(); plain && it != shader_->plainWhen.end(); ++it) {
    auto v = values_.find(it->first);
    plain = v != values_.end() && v->second == it->second;
  }
  toDraw_ = plain ? shader_->plain.get() : shader_.get();
  toDrawVersion_ = version_;
  return *toDraw_;
}

float Material::GetFloat(const std::string& param, float fallback) const {
  auto it = values_.find(param);
  if (it == values_.end()) return fallback;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

Vec4 Material::GetVector(const std::string& param, const Vec4& fallback) const {
  auto it = values_.find(param);
  if (it == values_.end()) return fallback;
  if (const Vec4* v = std::get_if<Vec4>(&it->second)) return *v;
  return fallback;
}

Color Material::GetColor(const std::string& param, const Color& fallback) const {
  return Color::FromVec4(GetVector(param, fallback.ToVec4()));
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& param) const {
  auto it = values_.find(param);
  if (it == values_.end()) return nullptr;
  if (const auto* t = std::get_if<std::shared_ptr<Texture2D>>(&it->second)) return *t;
  return nullptr;
}

}  // namespace engine
