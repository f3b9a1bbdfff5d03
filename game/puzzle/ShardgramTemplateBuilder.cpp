/*
 * Assembles a puzzle object from flat triangles, keeping the geometry twice: as separate pieces
 * that can each turn about their own centre, and as one mesh for the effects. Build goes over the
 * picture once, filling both and measuring the collider radius on the way, then links the parts to
 * the controller. SyntheticPicture produces input for it. The raw object and component pointers
 * stored along the way point into the tree owned by the returned root.
 */
#include "game/puzzle/ShardgramTemplateBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/input/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/puzzle/DragAndRotate.h"
#include "game/puzzle/MeshEffectChanger.h"
#include "game/puzzle/PuzzlePiece.h"
#include "game/puzzle/PuzzlePieceRotation.h"
#include "game/puzzle/Shardgram.h"

namespace Vantora {

std::unique_ptr<engine::GameObject> ShardgramTemplateBuilder::Build(
    const std::string& name, const std::vector<PictureTriangle>& picture,
    const ShardgramTypeDefs::Puzzles::PuzzleConfiguration& config) {
  auto root = engine::GameObject::CreateDetached(name);
  auto* puzzle = root->AddComponent<Shardgram>();
  puzzle->Configuration = config;
  root->AddComponent<DragAndRotate>();
  auto* collider = root->AddComponent<engine::SphereCollider>();

  // One material serves all the pieces, and the effect component is handed the same one below.
  auto pieceMaterial = engine::Material::Create("Unlit/VertexColor", "PolyPiece");
  engine::GameObject* pieces = root->AddChild(engine::GameObject::CreateDetached("Pieces"));
  std::vector<engine::Vec3> all;
  std::vector<engine::Color> allColors;
  all.reserve(picture.size() * 3);
  allColors.reserve(picture.size() * 3);
  // Becomes the distance of the farthest vertex from the root's origin, measured in the plane. An
  // empty picture leaves 0, which the collider line below raises to 0.05.
  float radius = 0.f;
  for (size_t i = 0; i < picture.size(); ++i) {
    const PictureTriangle& t = picture[i];
    const engine::Vec3 c = (t.a + t.b + t.c) / 3.f;
    auto piece = engine::GameObject::CreateDetached("Piece" + std::to_string(i));
    piece->GetTransform().SetLocalPosition({c.x, c.y, 0.f});
    auto* filter = piece->AddComponent<engine::MeshFilter>();
    piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(pieceMaterial);
    auto* p = piece->AddComponent<PuzzlePiece>();
    p->meshFilter = filter;
    // Corners (0,0), (3,0), (0,3) have their centre at (1,1) and are stored as (-1,-1), (2,-1),
    // (-1,2), so turning the piece spins it in place.
    p->SetData({t.a - c, t.b - c, t.c - c}, {t.color, t.color, t.color});
    piece->AddComponent<PuzzlePieceRotation>();
    pieces->AddChild(std::move(piece));
    for (const engine::Vec3& v : {t.a, t.b, t.c}) {
      all.push_back(v);
      allColors.push_back(t.color);
      radius = std::max(radius, glm::length(engine::Vec2(v)));
    }
  }
  puzzle->PuzzlePiecesParent = pieces;

  auto whole = engine::GameObject::CreateDetached("Picture");
  auto* filter = whole->AddComponent<engine::MeshFilter>();
  filter->mesh = PuzzlePiece::CreateMesh(name, all, allColors);
  auto* renderer = whole->AddComponent<engine::MeshRenderer>();
  auto* effects = whole->AddComponent<MeshEffectChanger>();
  effects->MeshFilter = filter;
  effects->MeshRenderer = renderer;
  effects->wireframeMaterial = engine::Material::Create("Unlit/Wireframe", "Wireframe");
  effects->unframedMaterial = engine::Material::Create("Effects/Unframe", "Unframe");
  effects->glareMaterial = engine::Material::Create("Effects/Glare", "Glare");
  effects->PolyPieceMaterial = pieceMaterial;
  effects->ParentGO = pieces;
  renderer->SetSharedMaterial(effects->wireframeMaterial);
  whole->SetActive(false);
  puzzle->MeshEffectChanger = effects;
  root->AddChild(std::move(whole));

  // A sphere stays a fair hit shape however the puzzle is turned.
  collider->radius = std::max(radius, 0.05f) * 1.1f;
  return root;
}

// Each grid cell holds two triangles, so the side is the square root of half the count, rounded
// up. For 5 that is 2 cells of 0.5: the first row takes 4 triangles, the next cell one, and the
// rest of the square stays empty.
std::vector<PictureTriangle> ShardgramTemplateBuilder::SyntheticPicture(int count) {
  std::vector<PictureTriangle> out;
  // Also keeps a negative number from the square root and 0 from the division for step.
  if (count <= 0) return out;
  const int cells = static_cast<int>(std::ceil(std::sqrt(count / 2.0)));
  const float step = 1.f / static_cast<float>(cells);
  for (int row = 0; row < cells && static_cast<int>(out.size()) < count; ++row) {
    for (int col = 0; col < cells && static_cast<int>(out.size()) < count; ++col) {
      const float x0 = -0.5f + col * step, y0 = -0.5f + row * step;
      const engine::Color color(static_cast<float>(col) / cells, static_cast<float>(row) / cells, 0.6f, 1.f);
      out.push_back({{x0, y0, 0}, {x0 + step, y0, 0}, {x0 + step, y0 + step, 0}, color});
      if (static_cast<int>(out.size()) < count)
        out.push_back({{x0, y0, 0}, {x0 + step, y0 + step, 0}, {x0, y0 + step, 0}, color});
    }
  }
  return out;
}

}  // namespace Vantora
