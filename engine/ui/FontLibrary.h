#pragma once
// The interface's fonts: faces made once from font assets (bundles carry the files), each given the
// library's fallback faces (colour emoji) in order, and the one glyph atlas every label draws from.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/FontAsset.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

class FontLibrary {
 public:
  // Used by labels without a font of their own.
  void SetDefaultFont(std::shared_ptr<FontAsset> font) { defaultFont_ = std::move(font); }
  const std::shared_ptr<FontAsset>& DefaultFont() const { return defaultFont_; }
  // Added to every face made from now on (and to those made already).
  void AddFallback(std::shared_ptr<FontAsset> font);

  // The face for `asset` (the default when null); null, logged once, when the bytes are not a font.
  Font* FontFor(const std::shared_ptr<FontAsset>& asset);
  GlyphAtlas& Atlas() { return atlas_; }

 private:
  struct Entry {
    std::shared_ptr<FontAsset> asset;  // held, so its address names it for as long as the entry lives
    std::shared_ptr<Font> font;
  };
  std::shared_ptr<Font> Make(const std::shared_ptr<FontAsset>& asset);

  std::shared_ptr<FontAsset> defaultFont_;
  std::vector<Entry> fallbacks_;
  std::unordered_map<const FontAsset*, Entry> fonts_;
  GlyphAtlas atlas_;
};

}  // namespace engine
