#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  REFLECT_DERIVED(MeshRenderer, Renderer)

  const WorldGeometry& Geometry() override;

 private:
  WorldGeometry geometry_;
  Ref<MeshFilter> filter_;
  std::shared_ptr<Mesh> mesh_;  // held, so a new mesh can never reuse the cached one's address
  uint64_t meshVersion_ = 0;
  uint64_t transformVersion_ = 0;
};

}  // namespace engine
