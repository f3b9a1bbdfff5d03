#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

const WorldGeometry& MeshRenderer::Geometry() {
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  const Mesh* mesh = filter_ ? filter_->mesh.get() : nullptr;
  const Transform& t = GetTransform();
  if (mesh == mesh_.get() && mesh && mesh->Version() == meshVersion_ && t.Version() == transformVersion_)
    return geometry_;
  // A moved object keeps its indices; only a changed mesh needs them again.
  const bool meshChanged = mesh != mesh_.get() || !mesh || mesh->Version() != meshVersion_;
  if (mesh != mesh_.get()) mesh_ = filter_ ? filter_->mesh : nullptr;
  transformVersion_ = t.Version();
  geometry_.bounds = Bounds{Vec3(t.LocalToWorld()[3]), Vec3(0)};
  if (!mesh) {
    geometry_.vertices.clear();
    geometry_.indices.clear();
    geometry_.sequential = false;
    meshVersion_ = 0;
    return geometry_;
  }
  meshVersion_ = mesh->Version();

  const Mat4& m = t.LocalToWorld();
  const auto& positions = mesh->Vertices();
  const auto& colors = mesh->Colors32();
  const auto& uvs = mesh->UVs();
  const bool hasColors = colors.size() == positions.size();
  const bool hasUVs = uvs.size() == positions.size();
  geometry_.vertices.resize(positions.size());
  Vec3 lo(0), hi(0);
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vec3& p = positions[i];
    const Vec3 w = Vec3(m[0]) * p.x + Vec3(m[1]) * p.y + Vec3(m[2]) * p.z + Vec3(m[3]);
    BatchVertex& v = geometry_.vertices[i];
    v.position = w;
    v.color = hasColors ? colors[i] : Color32{};
    v.uv = hasUVs ? uvs[i] : Vec2(0);
    if (i == 0) {
      lo = hi = w;
    } else {
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  if (!positions.empty()) geometry_.bounds = Bounds::FromMinMax(lo, hi);
  if (meshChanged) {
    geometry_.indices = mesh->Triangles();
    geometry_.sequential = geometry_.indices.size() == geometry_.vertices.size();
    for (size_t i = 0; geometry_.sequential && i < geometry_.indices.size(); ++i)
      geometry_.sequential = geometry_.indices[i] == i;
  }
  return geometry_;
}

}  // namespace engine
