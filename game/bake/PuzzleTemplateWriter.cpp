/*
 * Builds the JSON object template and the flat mesh of a puzzle from its baked pieces, and packs
 * them as bundle entries. The parts refer to each other by plain strings: ids link objects inside
 * the template, while mesh and material names must match the names of bundle entries. Entries
 * supplies the template and the mesh; the materials the template names come from EffectMaterials.
 * All methods are static and keep no state, so they can be called in any order.
 */
#include "game/bake/PuzzleTemplateWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/TemplateReader.h"
#include "game/bake/PuzzleTemplateFields.h"

namespace bundler {
namespace {

using engine::Json;
namespace f = fields;

// Rounded so the text stays short and the same on every machine.
double Round(double v, double scale) {
  // The scale sets the decimals kept: 1e6 turns 0.1234567 into 0.123457.
  const double r = std::round(v * scale) / scale;
  return r == 0 ? 0.0 : r;  // no "-0"
}
Json Vec(const glm::vec3& v) { return Json::array({Round(v.x, 1e6), Round(v.y, 1e6), Round(v.z, 1e6)}); }
// Bytes become fractions of one, so 128 is written as 0.502.
Json Rgba(const uint8_t c[4]) {
  return Json::array(
      {Round(c[0] / 255.0, 1e4), Round(c[1] / 255.0, 1e4), Round(c[2] / 255.0, 1e4), Round(c[3] / 255.0, 1e4)});
}
Json Id(const std::string& id) { return Json{{"id", id}}; }
// An empty field list is left out, so such a component is written with its type alone.
Json Component(const char* type, Json fields = Json::object()) {
  Json c = {{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

// Vertices are not shared between triangles, because each corner carries its own piece's colour
// and neighbours would otherwise blend.
engine::MeshData PuzzleTemplateWriter::PictureMesh(const baker::BakedFile& baked) {
  engine::MeshData mesh;
  for (const baker::BakedPiece& p : baked.pieces) {
    for (const glm::vec3& v : p.v) {
      // Adding the centre undoes the subtraction made when the piece was cut; its depth is
      // dropped, so the picture lies at z = 0.
      mesh.positions.push_back({v.x + p.centre.x, v.y + p.centre.y, 0.f});
      mesh.colors.push_back({p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]});
      // The size is read before the push, so indices run 0, 1, 2 and so on, in step with
      // positions.
      mesh.indices.push_back(static_cast<uint32_t>(mesh.indices.size()));
    }
  }
  return mesh;
}

Json PuzzleTemplateWriter::WriteTemplate(const std::string& puzzleUID, const baker::BakedFile& baked,
                                         const Json& configuration) {
  // Both corners start at the origin, so the box always contains it, and without pieces its width
  // and height are zero.
  glm::vec3 lo(0), hi(0);
  Json pieces = Json::array();
  for (size_t i = 0; i < baked.pieces.size(); ++i) {
    const baker::BakedPiece& p = baked.pieces[i];
    char name[32];
    std::snprintf(name, sizeof(name), "Piece_%04zu", i);
    // Also used below as the piece's own mesh filter reference, so it must be unique within the
    // template.
    const std::string id = "p" + std::to_string(i);
    Json vertices = Json::array(), colors = Json::array();
    for (const glm::vec3& v : p.v) {
      vertices.push_back(Vec(v));
      colors.push_back(Rgba(p.rgba));
      // Bounds are taken in the picture plane; the depth of the pieces is covered by the
      // collider's size instead.
      const glm::vec3 flat(v.x + p.centre.x, v.y + p.centre.y, 0.f);
      lo = glm::min(lo, flat);
      hi = glm::max(hi, flat);
    }
    pieces.push_back(
        {{"name", name},
         {"id", id},
         {"transform", {{"position", Vec(p.centre)}}},
         {"components",
          {Component(f::kMeshFilter), Component(f::kMeshRenderer, {{f::kRendererMaterial, f::kPieceMaterial}}),
           Component(f::kPuzzlePiece, {{f::kPieceMeshFilter, Id(id)},
                                       {f::kPieceVertices, std::move(vertices)},
                                       {f::kPieceColors, std::move(colors)}}),
           Component(f::kPuzzlePieceRotation)}}});
  }
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // Depths are drawn from minus to plus the range at most, so the box is twice that deep around z
  // = 0: a range of 10 gives 20. The lower limit keeps the collider from becoming flat when the
  // range is tiny.
  const glm::vec3 size(hi.x - lo.x, hi.y - lo.y, std::max(0.1f, 2.f * baked.displacementRange));

  Json piecesParent = {{"name", f::kPiecesParentName}, {"id", "pieces"}, {"children", std::move(pieces)}};
  // Starts inactive, with the wireframe material on its renderer. Its mesh is named by puzzleUID,
  // the name Entries gives the mesh entry.
  Json picture = {{"name", f::kPictureName},
                  {"id", "picture"},
                  {"active", false},
                  {"components",
                   {Component(f::kMeshFilter, {{f::kMeshFilterMesh, puzzleUID}}),
                    Component(f::kMeshRenderer, {{f::kRendererMaterial, f::kWireframeMaterial}}),
                    Component(f::kMeshEffectChanger, {{f::kChangerMeshFilter, Id("picture")},
                                                      {f::kChangerMeshRenderer, Id("picture")},
                                                      {f::kChangerWireframe, f::kWireframeMaterial},
                                                      {f::kChangerUnframed, f::kUnframedMaterial},
                                                      {f::kChangerGlare, f::kGlareMaterial},
                                                      {f::kChangerPieceMaterial, f::kPieceMaterial}})}}};
  // The ids "pieces" and "picture" must match those set on the two children above, or these
  // references point at nothing.
  Json root = {{"name", puzzleUID + "_Obj"},
               {"components",
                {Component(f::kShardgram, {{f::kShardgramConfiguration, configuration},
                                           {f::kShardgramPiecesParent, Id("pieces")},
                                           {f::kShardgramEffectChanger, Id("picture")}}),
                 Component(f::kDragAndRotate),
                 Component(f::kCollider, {{f::kColliderCenter, Vec(centre)}, {f::kColliderSize, Vec(size)}})}},
               {"children", {std::move(piecesParent), std::move(picture)}}};
  return {{"format", engine::kTemplateFormat},
          {"version", engine::kTemplateFormatVersion},
          {"name", puzzleUID + "_Obj"},
          {"root", std::move(root)}};
}

std::vector<engine::BundleEntry> PuzzleTemplateWriter::Entries(const std::string& puzzleUID,
                                                               const baker::BakedFile& baked,
                                                               const Json& configuration) {
  // The suffix keeps the template's name apart from the mesh's, which is the bare puzzleUID.
  return {{puzzleUID + "_Obj", "ObjectTemplate", Bytes(WriteTemplate(puzzleUID, baked, configuration).dump())},
          {puzzleUID, "Mesh", engine::AssetCodec::EncodeMesh(PictureMesh(baked))}};
}

// Takes no puzzle data, so the result is the same for every bundle. The names are the constants
// the template writes into its material fields; changing one constant changes both sides together.
std::vector<engine::BundleEntry> PuzzleTemplateWriter::EffectMaterials() {
  auto material = [](const char* name, Json doc) { return engine::BundleEntry{name, "Material", Bytes(doc.dump())}; };
  return {
      material(f::kPieceMaterial, {{"shader", "Unlit/VertexColor"}, {"floats", {{"_IsGreyScale", 0}}}}),
      material(f::kWireframeMaterial, {{"shader", "Unlit/Wireframe"}}),
      material(f::kUnframedMaterial,
               {{"shader", "Effects/Unframe"}, {"floats", {{"_StartTime", 0}, {"_Duration", 1}, {"_IsGreyScale", 0}}}}),
      material(f::kGlareMaterial,
               {{"shader", "Effects/Glare"},
                {"floats", {{"_StartTime", 0}, {"_Speed", 1}, {"_OriginX", 0}, {"_OriginY", 0}, {"_Delta", 1}}},
                {"colors", {{"_HightlightColor", {1, 1, 1, 1}}}}}),
  };
}

}  // namespace bundler
