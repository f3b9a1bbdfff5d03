#pragma once
// A 3D mesh placed in the interface: drawn in the interface's order with its own material (vertex colours
// when none), depth-tested against itself only, moved and clipped with its element. With `fitToRect` the
// mesh's bounds are scaled uniformly to fit `fill` of the rect and centred on it; otherwise its units are the
// element's. The element's transform turns it (a small 3D picture that rotates in its button).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

class MeshGraphic : public Graphic {
 public:
  std::shared_ptr<Mesh> mesh;
  bool fitToRect = true;
  float fill = 0.9f;
  REFLECT_DERIVED(MeshGraphic, Graphic, mesh, fitToRect, fill)

  void SetMesh(std::shared_ptr<Mesh> m);

 protected:
  void Populate(UiGeometry& out, const Vec4& rect, const Color& c) override;
  bool SourceChanged() const override { return mesh && mesh->Version() != meshVersion_; }

 private:
  uint64_t meshVersion_ = 0;
};

}  // namespace engine
