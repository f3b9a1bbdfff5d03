/*
 * Builds the shadow by putting recoloured, shifted copies of each flat part's vertices and indices
 * ahead of the originals in the same part, so they are drawn first and end up behind. Shadow and
 * Outline share AddCopies and differ in the offsets they pass. The setters also mark the graphic
 * on the same object dirty; a plain write to a field does not.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void BaseMeshEffect::MarkGraphicDirty() {
  if (!Owner()) return;
  if (Graphic* g = GetGameObject().GetComponent<Graphic>()) g->MarkDirty();
}

void Shadow::SetEffectColor(const Color& c) {
  effectColor = c;
  MarkGraphicDirty();
}

void Shadow::SetEffectDistance(const Vec2& d) {
  effectDistance = d;
  MarkGraphicDirty();
}

void Shadow::AddCopies(UiGeometry& geometry, const Vec2* offsets, int count) const {
  for (UiGeometryPart& part : geometry.parts) {
    if (part.state.depth) continue;  // meshes cast no interface shadow
    const size_t n = part.vertices.size();
    std::vector<BatchVertex> verts;
    std::vector<uint32_t> idx;
    verts.reserve(n * static_cast<size_t>(count + 1));
    for (int k = 0; k < count; ++k) {
      const uint32_t base = static_cast<uint32_t>(verts.size());
      for (const BatchVertex& v : part.vertices) {
        BatchVertex c = v;
        c.position += Vec3(offsets[k], 0);
        // With effectColor.a 0.5 and a vertex alpha of 128, the copy gets about 0.25, so a fading
        // graphic fades its shadow too.
        const float a = effectColor.a * (useGraphicAlpha ? static_cast<float>(v.color.a) / 255.f : 1.f);
        c.color = Color32::From({effectColor.r, effectColor.g, effectColor.b, a});
        verts.push_back(c);
      }
      // Indices are rebased per copy: for a four-vertex quad, Outline's copies start at 0, 4, 8
      // and 12 and the original at 16.
      for (uint32_t i : part.indices) idx.push_back(base + i);
    }
    const uint32_t base = static_cast<uint32_t>(verts.size());
    verts.insert(verts.end(), part.vertices.begin(), part.vertices.end());
    for (uint32_t i : part.indices) idx.push_back(base + i);
    part.vertices = std::move(verts);
    part.indices = std::move(idx);
  }
}

void Shadow::ModifyGeometry(UiGeometry& geometry) { AddCopies(geometry, &effectDistance, 1); }

void Outline::ModifyGeometry(UiGeometry& geometry) {
  const Vec2 d = effectDistance;
  const Vec2 offsets[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
  AddCopies(geometry, offsets, 4);
}

}  // namespace engine
