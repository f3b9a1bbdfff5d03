#pragma once
// Holds the mesh an object shows; the MeshRenderer on the same object draws it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  REFLECT(MeshFilter, mesh)
};

}  // namespace engine
