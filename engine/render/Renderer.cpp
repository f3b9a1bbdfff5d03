/*
 * Copies a shared material on demand and enters or removes the renderer in the world's render
 * system.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::GetMaterial() {
  // Once the copy is in place the addresses match, so later calls return it without copying.
  if (sharedMaterial && sharedMaterial.get() != ownMaterial_) {
    sharedMaterial = Material::CopyOf(*sharedMaterial);
    ownMaterial_ = sharedMaterial.get();
  }
  return sharedMaterial;
}

void Renderer::OnEnable() {
  if (World* w = GetWorld())
    if (RenderSystem* rs = w->GetSystem<RenderSystem>()) rs->Register(*this);
}

void Renderer::OnDisable() {
  if (system_) system_->Unregister(*this);
}

}  // namespace engine
