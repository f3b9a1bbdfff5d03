/*
 * Rebuilds geometry lazily: setters only set dirty_, and the work waits until Geometry() is
 * called, however many changes came before.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color32 ToColor32(const Color& c) { return Color32::From(c); }
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Graphic::SetColor(const Color& c) {
  // An equal colour leaves the geometry valid, so setting the same value every frame costs no
  // rebuild.
  if (color == c) return;
  color = c;
  dirty_ = true;
}

void Graphic::SetAlpha(float a) {
  Color c = color;
  c.a = a;
  SetColor(c);
}

void Graphic::SetTint(const Color& c) {
  if (tint_ == c) return;
  tint_ = c;
  dirty_ = true;
}

void Graphic::MarkDirty() { dirty_ = true; }

void Graphic::MarkLayoutDirty() {
  dirty_ = true;
  if (RectTransform* r = Rect()) r->MarkLayoutDirty();
}

RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

const UiGeometry& Graphic::Geometry() {
  RectTransform* r = Rect();
  const uint64_t rv = r ? r->RectVersion() : 0;
  if (dirty_ || rv != rectVersion_ || SourceChanged()) {
    geometry_.Clear();
    Populate(geometry_, r ? r->Rect() : Vec4(0), Multiply(color, tint_));
    // Effects run in component order, each on the output of the one before, so their order on the
    // object matters.
    for (const auto& c : GetGameObject().Components())
      if (auto* e = dynamic_cast<BaseMeshEffect*>(c.get()); e && c->IsActiveAndEnabled()) e->ModifyGeometry(geometry_);
    dirty_ = false;
    rectVersion_ = rv;
    // Rises with each rebuild, so a holder of derived data can compare versions to learn that its
    // copy is stale.
    ++geometryVersion_;
  }
  return geometry_;
}

void Graphic::OnEnable() { dirty_ = true; }

}  // namespace engine
