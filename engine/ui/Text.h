#pragma once
// A text label: a font by name (the interface's default when none), size, line spacing, alignment in its
// rect, wrapping on word boundaries, best fit (the largest size in [minSize, maxSize] that fits) and colour.
// Glyphs are rasterised for the canvas's scale, so text is crisp at every resolution. It lays the text out
// again only when the text, a style field, its rect's size or the canvas scale changed (through the setters,
// or MarkDirty after writing fields). Colour emoji keep their colours; shadows and outlines come from the
// Shadow and Outline effects on the same object.
#include <memory>
#include <string>

#include "engine/assets/FontAsset.h"
#include "engine/text/TextLayoutResult.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  std::shared_ptr<FontAsset> font;
  float fontSize = 44.f;
  float lineSpacing = 1.25f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 30.f;
  float maxSize = 72.f;
  REFLECT_DERIVED(Text, Graphic, text, font, fontSize, lineSpacing, alignment, wrap, bestFit, minSize, maxSize)

  void SetText(std::string value);
  const std::string& GetText() const { return text; }
  void SetFontSize(float size);
  void SetAlignment(TextAnchor a);
  void SetFont(std::shared_ptr<FontAsset> f);

  // The last layout (the size chosen by best fit, lines, overflow).
  const TextLayoutResult& LastLayout() const { return layout_; }

  // Width: the text on one line; height: wrapped to the current width.
  float PreferredSize(int axis) const override;

 protected:
  void Populate(UiGeometry& out, const Vec4& rect, const Color& c) override;
  bool SourceChanged() const override;

 private:
  float PixelScale() const;
  TextLayoutResult Layout(const Vec2& box, bool wrapLines) const;

  TextLayoutResult layout_;
  float layoutScale_ = 0.f;
};

}  // namespace engine
