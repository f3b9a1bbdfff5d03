#pragma once
// Base of everything an element draws (images, labels, meshes). A graphic keeps its geometry in the
// element's own space and rebuilds it only when it is marked (a field set through a setter, the rect's size
// changed); the canvas moves it to the screen each frame it is drawn. `color` is the graphic's own colour;
// `Tint()` is a second factor owned by widgets (a button's state colours), so the two never fight.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class Material;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null: the interface's sprite material
  REFLECT(Graphic, color, raycastTarget, material)

  Graphic() { SetKindTag(static_cast<uint8_t>(UiKind::Graphic)); }

  void SetColor(const Color& c);
  float Alpha() const { return color.a; }
  void SetAlpha(float a);
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& c);
  // After writing fields directly.
  void MarkDirty();

  RectTransform* Rect() const;
  // Geometry for the current rect, rebuilt when marked or when the rect's size moved.
  const UiGeometry& Geometry();
  uint64_t GeometryVersion() const { return geometryVersion_; }

  void OnEnable() override;

  // The geometry moved to canvas world space, kept by the interface system between frames.
  struct WorldCache {
    uint64_t geometryVersion = 0;
    uint64_t transformVersion = 0;
    float alpha = -1.f;
    std::vector<std::vector<BatchVertex>> parts;
  };
  WorldCache& CanvasCache() { return worldCache_; }

 protected:
  // Fills `out` for `rect` (x, y, width, height in the element's space) with colour `c` (color * tint).
  virtual void Populate(UiGeometry& out, const Vec4& rect, const Color& c) = 0;
  // The graphic's source changed behind its back (a mesh edited in place).
  virtual bool SourceChanged() const { return false; }
  // Something besides fields changed the geometry's size (a label's text): the element's layout hears of it.
  void MarkLayoutDirty();

 private:
  UiGeometry geometry_;
  WorldCache worldCache_;
  Color tint_ = Color::White();
  bool dirty_ = true;
  uint64_t rectVersion_ = 0;
  uint64_t geometryVersion_ = 1;
};

Color32 ToColor32(const Color& c);
Color Multiply(const Color& a, const Color& b);

}  // namespace engine
