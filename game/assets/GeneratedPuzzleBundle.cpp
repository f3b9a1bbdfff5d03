/*
 * Makes a playable puzzle bundle from nothing but a piece count. Build checks that the puzzle name
 * is a usable count, Picture lays out, colours and cuts a grid of triangles, and the template
 * writer's entries for it join the effect materials to be encoded and loaded from memory. No state
 * is kept between calls.
 */
#include "game/assets/GeneratedPuzzleBundle.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/assets/BundleFile.h"
#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "game/bake/PieceCut.h"
#include "game/bake/PuzzleTemplateWriter.h"

namespace Vantora {

namespace {
uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

baker::BakedFile GeneratedPuzzleBundle::Picture(int pieces) {
  // Picture can be called without Build's check, and a count of 0 would make cols 0 and divide by
  // zero for rows.
  pieces = std::clamp(pieces, 1, MAX_PIECES);
  // Cells of two triangles each, as square a grid as the count allows, the larger side spanning 1.
  const int cells = (pieces + 1) / 2;
  // Rounding up leaves room for every triangle: 5 pieces need 3 cells, so cols and rows are 2,
  // cell is 0.5, and the third cell gets only its first half.
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
  const int rows = (cells + cols - 1) / cols;
  const float cell = 1.f / static_cast<float>(std::max(cols, rows));
  const glm::vec2 origin{-0.5f * cell * static_cast<float>(cols), -0.5f * cell * static_cast<float>(rows)};
  baker::BakedPicture picture;
  picture.width = picture.height = 512;
  for (int i = 0; static_cast<int>(picture.tris.size()) < pieces; ++i) {
    const int col = i % cols, row = i / cols;
    const glm::vec2 p = origin + glm::vec2(static_cast<float>(col), static_cast<float>(row)) * cell;
    const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(cols);
    const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
    // A warm-to-cool sweep with a checker of light and dark halves, so neighbouring pieces read apart.
    for (int half = 0; half < 2 && static_cast<int>(picture.tris.size()) < pieces; ++half) {
      const float shade = half ? 0.8f : 1.f;
      baker::BakedPicture::Tri t{};
      t.a = p;
      // Both halves share the diagonal from p to p + (cell, cell) and list their corners in the
      // same rotational direction.
      t.b = half ? p + glm::vec2(cell, cell) : p + glm::vec2(cell, 0.f);
      t.c = half ? p + glm::vec2(0.f, cell) : p + glm::vec2(cell, cell);
      const uint8_t rgba[4] = {Channel((0.95f - 0.6f * v) * shade), Channel((0.35f + 0.5f * u) * shade),
                               Channel((0.3f + 0.65f * v) * shade), 255};
      std::copy(std::begin(rgba), std::end(rgba), t.rgba);
      picture.tris.push_back(t);
    }
  }
  baker::BakedFile file;
  file.name = std::to_string(pieces);
  file.sourceKind = "png";
  file.sourceRef = "generated";
  file.targetTriangles = pieces;
  file.width = picture.width;
  file.height = picture.height;
  file.displacementRange = baker::DisplacementRange(picture);
  file.pieces = baker::CutPieces(picture, file.seed);
  return file;
}

std::shared_ptr<engine::AssetBundle> GeneratedPuzzleBundle::Build(const std::string& puzzleUID,
                                                                  const engine::Json& configuration) {
  int pieces = 0;
  // At most six digits means at most 999999, so stoi cannot overflow; a refused name leaves pieces
  // at 0 and ends in the error below.
  const bool digits = !puzzleUID.empty() && puzzleUID.size() <= 6 &&
                      std::all_of(puzzleUID.begin(), puzzleUID.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) pieces = std::stoi(puzzleUID);
  if (pieces < 1 || pieces > MAX_PIECES) {
    engine::Log::Error("Generated puzzle \"" + engine::EscapeForLog(puzzleUID) +
                       "\": the puzzle is its piece count, 1 to " + std::to_string(MAX_PIECES));
    return nullptr;
  }
  std::vector<engine::BundleEntry> entries = bundler::PuzzleTemplateWriter::EffectMaterials();
  for (auto& e : bundler::PuzzleTemplateWriter::Entries(puzzleUID, Picture(pieces), configuration))
    entries.push_back(std::move(e));
  return engine::AssetBundle::LoadFromMemory(engine::BundleFile::Encode(std::move(entries)), PACK_UID);
}

}  // namespace Vantora
