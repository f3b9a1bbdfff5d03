#pragma once
// Draws the graphic once more behind itself, offset by `effectDistance` (element units, y up) in
// `effectColor` (its alpha times the graphic's). Outline draws four such copies around the graphic.
#include "engine/ui/BaseMeshEffect.h"

namespace engine {

class Shadow : public BaseMeshEffect {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  REFLECT(Shadow, effectColor, effectDistance, useGraphicAlpha)

  void SetEffectColor(const Color& c);
  void SetEffectDistance(const Vec2& d);
  void ModifyGeometry(UiGeometry& geometry) override;

 protected:
  // One offset copy of every part's vertices, put before the originals.
  void AddCopies(UiGeometry& geometry, const Vec2* offsets, int count) const;
};

class Outline : public Shadow {
 public:
  REFLECT_DERIVED(Outline, Shadow)
  void ModifyGeometry(UiGeometry& geometry) override;
};

}  // namespace engine
