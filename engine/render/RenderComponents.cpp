/*
 * Adds the renderer's component types to the shared component registry. Types that are already
 * present are skipped, so an earlier registration stays as it was.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents() {
  auto& registry = ComponentRegistry::Get();
  registry.RegisterIfAbsent<Camera>();
  registry.RegisterIfAbsent<MeshFilter>();
  registry.RegisterIfAbsent<MeshRenderer>();
  registry.RegisterIfAbsent<ParticleSystem>();
}

}  // namespace engine
