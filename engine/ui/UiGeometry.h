#pragma once
// A graphic's geometry in its element's own space, in parts that each draw with one state (texture,
// material, depth test). Rebuilt only when the graphic or its rect changes.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

struct UiGeometryPart {
  UiDrawState state;  // clip is filled in by the canvas
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;
  // Vertices whose colour is their own (colour emoji): canvas-group alpha still applies, tints do not.
};

struct UiGeometry {
  std::vector<UiGeometryPart> parts;

  void Clear() { parts.clear(); }
  // The part drawing with `state`, made when the last part has another state.
  UiGeometryPart& Part(const UiDrawState& state) {
    if (parts.empty() || !(parts.back().state == state)) parts.push_back({state, {}, {}});
    return parts.back();
  }
  // An axis-aligned quad: corners min/max in local units, uv min/max.
  static void AddQuad(UiGeometryPart& part, const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                      Color32 color) {
    const uint32_t base = static_cast<uint32_t>(part.vertices.size());
    part.vertices.push_back({{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}});
    part.vertices.push_back({{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}});
    part.vertices.push_back({{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}});
    part.vertices.push_back({{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}});
    part.indices.insert(part.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
};

}  // namespace engine
