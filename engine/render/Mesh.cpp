/*
 * Stores the vertex streams of a mesh and keeps its bounds and version in step with them. Setters
 * take their lists by value and move them in, and whatever changes the data ends in a version
 * bump, either directly or through RecalculateBounds.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  // Also bumps the version, which is why neither this method nor Clear does so itself.
  RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  const char* problem = nullptr;
  if (indices.size() % 3 != 0) problem = "is not a multiple of three";
  for (uint32_t i : indices) {
    // Checked against the vertices held now, so set those first. With 4 vertices, indices 0 to 3
    // pass and 4 drops the whole list.
    if (i >= vertices_.size()) {
      problem = "refers past the vertices";
      break;
    }
  }
  if (problem) {
    Log::Error("Mesh \"" + name + "\": triangle list of " + std::to_string(indices.size()) + " indices " + problem +
               "; the mesh draws nothing");
    indices.clear();
  }
  indices_ = std::move(indices);
  ++version_;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
  std::vector<Color32> c;
  c.reserve(colors.size());
  for (const Color& col : colors) c.push_back(Color32::From(col));
  SetColors32(std::move(c));
}

void Mesh::SetColors32(std::vector<Color32> colors) {
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vec2> uvs) {
  uvs_ = std::move(uvs);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  colors_.clear();
  uvs_.clear();
  RecalculateBounds();
}

std::vector<Color> Mesh::Colors() const {
  std::vector<Color> out;
  out.reserve(colors_.size());
  for (const Color32& c : colors_) out.push_back(c.ToColor());
  return out;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
  } else {
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  ++version_;
}

}  // namespace engine
