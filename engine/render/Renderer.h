#pragma once
// Base of everything the renderer draws (meshes, particles). A renderer hands over its geometry in world space;
// the render system batches all renderers of one material into a single draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSystem;

struct BatchVertex {
  Vec3 position;
  Color32 color;
  Vec2 uv;
};

struct WorldGeometry {
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, into `vertices`
  Bounds bounds;                  // world space
  bool sequential = false;        // indices are 0, 1, 2, ... over all vertices (a triangle soup)
};

class Renderer : public Component {
 public:
  std::shared_ptr<Material> sharedMaterial;
  REFLECT(Renderer, sharedMaterial)

  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial = std::move(material); }
  // The renderer's own material: on first use a copy of the shared one replaces it on this renderer only,
  // so edits through it leave the other holders of the shared material alone. Null when there is none.
  const std::shared_ptr<Material>& GetMaterial();
  // Assigns without copying (the same as SetSharedMaterial); a later GetMaterial() copies again.
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  // Seen by any camera in the last frame.
  bool IsVisible() const { return visible_; }
  Bounds WorldBounds() { return Geometry().bounds; }

  // World-space geometry for this frame (kept from the last frame when nothing moved).
  virtual const WorldGeometry& Geometry() = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  size_t registryIndex_ = static_cast<size_t>(-1);
  bool visible_ = false;
  const Material* ownMaterial_ = nullptr;  // identity of the copy GetMaterial() made
};

}  // namespace engine
