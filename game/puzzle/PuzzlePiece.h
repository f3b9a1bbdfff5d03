#pragma once
// One piece of a puzzle: a few triangles, vertices relative to the piece's centre, three per triangle and
// never shared. The mesh is built once, when the piece object is created.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Vantora {

class PuzzlePiece : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<engine::Vec3> Vertices;
  std::vector<engine::Color> Colors;
  REFLECT(PuzzlePiece, meshFilter, Vertices, Colors)

  void SetData(std::vector<engine::Vec3> vertices, std::vector<engine::Color> colors);
  // Every three consecutive vertices form a triangle. Empty when either array is.
  static std::shared_ptr<engine::Mesh> CreateMesh(const std::string& meshName,
                                                  const std::vector<engine::Vec3>& vertices,
                                                  const std::vector<engine::Color>& colors);

  void OnCreate() override;
};

}  // namespace Vantora
