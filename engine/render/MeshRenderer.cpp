#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

const WorldGeometry& MeshRenderer::Geometry() {
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  const Mesh* mesh = filter_ ? filter_->mesh.get() : nullptr;
  const Transform& t = GetTransform();
  if (mesh == mesh_.get() && mesh && mesh->Version() == meshVersion_ && t.Version() == transformVersion_)
    return geometry_;
  // A moved object keeps its indices, colours and UVs; only a changed mesh needs them again.
  const bool meshChanged = mesh != mesh_.get() || !mesh || mesh->Version() != meshVersion_;
  if (mesh != mesh_.get()) mesh_ = filter_ ? filter_->mesh : nullptr;
  transformVersion_ = t.Version();
  const Mat4& m = t.LocalToWorld();
  geometry_.bounds = Bounds{Vec3(m[3]), Vec3(0)};
  if (!mesh) {
    geometry_.vertices.clear();
    geometry_.indices.clear();
    geometry_.sequential = false;
    meshVersion_ = 0;
    return geometry_;
  }
  meshVersion_ = mesh->Version();

  const auto& positions = mesh->Vertices();
  const size_t n = positions.size();
  if (meshChanged || geometry_.vertices.size() != n) {
    const auto& colors = mesh->Colors32();
    const auto& uvs = mesh->UVs();
    const bool hasColors = colors.size() == n, hasUVs = uvs.size() == n;
    geometry_.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
      geometry_.vertices[i].color = hasColors ? colors[i] : Color32{};
      geometry_.vertices[i].uv = hasUVs ? uvs[i] : Vec2(0);
    }
    geometry_.indices = mesh->Triangles();
    geometry_.sequential = geometry_.indices.size() == n;
    for (size_t i = 0; geometry_.sequential && i < geometry_.indices.size(); ++i)
      geometry_.sequential = geometry_.indices[i] == i;
  }
  if (n == 0) return geometry_;
  const Vec3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
  BatchVertex* out = geometry_.vertices.data();
  Vec3 lo = c0 * positions[0].x + c1 * positions[0].y + c2 * positions[0].z + c3, hi = lo;
  out[0].position = lo;
  for (size_t i = 1; i < n; ++i) {
    const Vec3& p = positions[i];
    const Vec3 w = c0 * p.x + c1 * p.y + c2 * p.z + c3;
    out[i].position = w;
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  geometry_.bounds = Bounds::FromMinMax(lo, hi);
  return geometry_;
}

}  // namespace engine
