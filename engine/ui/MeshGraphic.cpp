/*
 * Copies a mesh into the interface's geometry, scaled and centred to the rect if asked and tinted
 * by the graphic's colour. Populate records the mesh version it copied, and SourceChanged compares
 * against it to notice later edits. A missing mesh or one without triangles adds nothing.
 */
#include "engine/ui/MeshGraphic.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {
namespace {
const std::shared_ptr<Material>& VertexColorMaterial() {
  static const std::shared_ptr<Material> m = Material::Create("Unlit/VertexColor", "UI Mesh");
  return m;
}
}  // namespace

void MeshGraphic::SetMesh(std::shared_ptr<Mesh> m) {
  mesh = std::move(m);
  MarkDirty();
}

void MeshGraphic::Populate(UiGeometry& out, const Vec4& rect, const Color& c) {
  if (!mesh || mesh->Triangles().empty()) return;
  meshVersion_ = mesh->Version();
  UiDrawState state;
  state.material = material ? material.get() : VertexColorMaterial().get();
  state.depth = true;
  UiGeometryPart& part = out.Part(state);
  const Bounds& b = mesh->GetBounds();
  float s = 1.f;
  Vec3 offset(0);
  if (fitToRect) {
    const Vec3 size = b.extents * 2.f;
    // A flat axis gets a huge scale so that the other one decides. A 2 by 4 mesh in a 100 by 100
    // rect gives 50 and 25, so 25 * 0.9 = 22.5.
    const float sx = size.x > 1e-6f ? rect.z / size.x : 1e6f, sy = size.y > 1e-6f ? rect.w / size.y : 1e6f;
    s = std::min(sx, sy) * fill;
    if (s >= 1e6f) s = 1.f;
    const Vec3 centre(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f, 0);
    offset = centre - b.center * s;
  }
  const auto& verts = mesh->Vertices();
  const auto& colors = mesh->Colors32();
  const bool hasColors = colors.size() == verts.size();
  part.vertices.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    Color vc = hasColors ? colors[i].ToColor() : Color::White();
    part.vertices[i] = {verts[i] * s + offset, ToColor32(Multiply(vc, c)), {0, 0}};
  }
  part.indices = mesh->Triangles();
}

}  // namespace engine
