/*
 * Produces a mesh's vertices in world space and caches them until the mesh object, its version or
 * the transform's version changes. A move redoes only positions and bounds, while a mesh change
 * also copies colours, UVs and indices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldPositions.h"

namespace engine {

const WorldGeometry& MeshRenderer::Geometry() {
  // Looked up again only while the reference tests empty.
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
  // The fourth column of the matrix is the object's position, so without vertices the bounds are a
  // point there.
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
    // True only for indices 0, 1, 2 and so on, one per vertex, which can be drawn without an index
    // list. A quad with 0, 1, 2, 0, 2, 3 fails on the count, 6 against 4.
    for (size_t i = 0; geometry_.sequential && i < geometry_.indices.size(); ++i)
      geometry_.sequential = geometry_.indices[i] == i;
  }
  if (n == 0) return geometry_;
  TransformPositions(m, positions.data(), n, geometry_.vertices.data(), geometry_.bounds);
  return geometry_;
}

}  // namespace engine
