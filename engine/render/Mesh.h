#pragma once
// Triangle mesh: positions, optional vertex colours and UVs, indices three per triangle. Bounds follow the
// positions. Version() bumps on every change so renderers can keep cached copies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color32.h"

namespace engine {

class Mesh : public Asset {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) { name = std::move(meshName); }

  void SetVertices(std::vector<Vec3> vertices);
  // Indices three per triangle. A count not divisible by three or an index past the vertices is logged and
  // the indices are dropped (the mesh draws nothing).
  void SetTriangles(std::vector<uint32_t> indices);
  void SetColors(const std::vector<Color>& colors);
  void SetColors32(std::vector<Color32> colors);
  void SetUVs(std::vector<Vec2> uvs);
  void Clear();

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Triangles() const { return indices_; }
  // Empty or one per vertex; a list of another length is ignored at draw time (white is used).
  const std::vector<Color32>& Colors32() const { return colors_; }
  std::vector<Color> Colors() const;
  const std::vector<Vec2>& UVs() const { return uvs_; }
  size_t VertexCount() const { return vertices_.size(); }
  size_t TriangleCount() const { return indices_.size() / 3; }

  const Bounds& GetBounds() const { return bounds_; }
  void RecalculateBounds();
  uint64_t Version() const { return version_; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Color32> colors_;
  std::vector<Vec2> uvs_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace engine
