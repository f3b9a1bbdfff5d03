/*
 * Keeps a piece's vertices and colours and turns them into a mesh on creation. SetData only stores
 * the arrays, so it must run before OnCreate to have an effect on the mesh.
 */
#include "game/puzzle/PuzzlePiece.h"

#include <numeric>

namespace Vantora {

void PuzzlePiece::SetData(std::vector<engine::Vec3> vertices, std::vector<engine::Color> colors) {
  Vertices = std::move(vertices);
  Colors = std::move(colors);
}

std::shared_ptr<engine::Mesh> PuzzlePiece::CreateMesh(const std::string& meshName,
                                                      const std::vector<engine::Vec3>& vertices,
                                                      const std::vector<engine::Color>& colors) {
  auto mesh = std::make_shared<engine::Mesh>(meshName);
  // Empty input still gives a mesh object, just without geometry, so the result is never null.
  if (vertices.empty() || colors.empty()) return mesh;
  std::vector<uint32_t> indices(vertices.size());
  // No vertex is shared, so the indices simply count up: six vertices make the triangles 0-1-2 and
  // 3-4-5.
  std::iota(indices.begin(), indices.end(), 0u);
  mesh->SetVertices(vertices);
  mesh->SetTriangles(std::move(indices));
  mesh->SetColors(colors);
  return mesh;
}

void PuzzlePiece::OnCreate() {
  engine::MeshFilter* filter = meshFilter.Get();
  if (!filter) filter = GetComponent<engine::MeshFilter>();
  if (filter) filter->mesh = CreateMesh("PuzzlePiece", Vertices, Colors);
}

}  // namespace Vantora
