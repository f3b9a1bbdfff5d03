#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {
template <class T>
void RegisterOnce() {
  auto& registry = ComponentRegistry::Get();
  if (!registry.Find(T::kTypeName)) registry.Register<T>();
}
}  // namespace

void RegisterRenderComponents() {
  RegisterOnce<Camera>();
  RegisterOnce<MeshFilter>();
  RegisterOnce<MeshRenderer>();
  RegisterOnce<ParticleSystem>();
}

}  // namespace engine
