/*
 * Turns a string into glyph quads for the canvas. Layout gathers the style fields and calls
 * LayoutText; PreferredSize uses it to measure in an unbounded box, and Populate uses it with the
 * real rect and keeps the result. Populate also stores the pixel scale, and the layout carries the
 * atlas epoch, so SourceChanged can tell when the quads no longer match the canvas or the atlas.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
constexpr float kUnbounded = 100000.f;
}

void Text::SetText(std::string value) {
  if (text == value) return;
  text = std::move(value);
  MarkLayoutDirty();
}

void Text::SetFontSize(float size) {
  if (fontSize == size) return;
  fontSize = size;
  MarkLayoutDirty();
}

void Text::SetAlignment(TextAnchor a) {
  if (alignment == a) return;
  alignment = a;
  // Alignment moves glyphs within the rect and leaves the preferred size alone, so the layout is
  // not marked as it is for text, size and font.
  MarkDirty();
}

void Text::SetFont(std::shared_ptr<FontAsset> f) {
  font = std::move(f);
  MarkLayoutDirty();
}

float Text::PixelScale() const {
  const RectTransform* r = Rect();
  const Canvas* c = r ? r->RootCanvas() : nullptr;
  return c ? c->ScaleFactor() : 1.f;
}

TextLayoutResult Text::Layout(const Vec2& box, bool wrapLines) const {
  World* w = GetWorld();
  if (!w || text.empty()) return {};
  FontLibrary& fonts = UISystem::Of(*w).Fonts();
  Font* f = fonts.FontFor(font);
  if (!f) return {};
  TextStyle style;
  style.size = fontSize;
  style.lineSpacing = lineSpacing;
  const Vec2 a = AlignmentFraction(alignment);
  // The cut-offs lie between the fractions 0, 0.5 and 1, so no exact float comparison is needed.
  style.align.horizontal = a.x < 0.25f   ? HorizontalAlign::Left
                           : a.x < 0.75f ? HorizontalAlign::Center
                                         : HorizontalAlign::Right;
  style.align.vertical = a.y < 0.25f ? VerticalAlign::Top : a.y < 0.75f ? VerticalAlign::Middle : VerticalAlign::Bottom;
  style.wrap = wrapLines;
  style.bestFit = bestFit;
  style.minSize = minSize;
  // Keeps the best-fit range from being reversed when maxSize is below minSize.
  style.maxSize = std::max(minSize, maxSize);
  return LayoutText(*f, fonts.Atlas(), text, style, glm::max(box, Vec2(1)), PixelScale());
}

float Text::PreferredSize(int axis) const {
  if (axis == 0) return Layout({kUnbounded, kUnbounded}, false).size.x;
  const RectTransform* r = Rect();
  const float width = r ? r->Size().x : kUnbounded;
  return Layout({width, kUnbounded}, wrap).size.y;
}

bool Text::SourceChanged() const {
  if (PixelScale() != layoutScale_) return true;
  World* w = GetWorld();
  // With no glyphs there are no atlas coordinates that could go stale.
  if (!w || layout_.glyphs.empty()) return false;
  UISystem* ui = w->GetSystem<UISystem>();
  return ui && ui->Fonts().Atlas().Epoch() != layout_.atlasEpoch;
}

void Text::Populate(UiGeometry& out, const Vec4& rect, const Color& c) {
  layoutScale_ = PixelScale();
  layout_ = Layout({rect.z, rect.w}, wrap);
  World* w = GetWorld();
  if (!w || layout_.glyphs.empty()) return;
  const auto& pages = UISystem::Of(*w).Fonts().Atlas().Pages();
  const Color32 tinted = ToColor32(c);
  // Coloured glyphs take white with the label's alpha: they keep their own colours but still fade.
  const Color32 own = ToColor32({1, 1, 1, c.a});
  // For a rect with y -50 and height 100 the top is 50, so a glyph spanning 10 to 30 in the box
  // lands between 20 and 40.
  const float top = rect.y + rect.w;
  for (const GlyphQuad& q : layout_.glyphs) {
    if (q.page < 0 || q.page >= static_cast<int>(pages.size())) continue;
    UiDrawState state;
    state.texture = pages[static_cast<size_t>(q.page)].get();
    state.material = material.get();
    // Box space is y down from the top-left corner; ours is y up.
    UiGeometry::AddQuad(out.Part(state), {rect.x + q.min.x, top - q.max.y}, {rect.x + q.max.x, top - q.min.y},
                        {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, q.colored ? own : tinted);
  }
}

}  // namespace engine
