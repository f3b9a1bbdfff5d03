#pragma once
// Renders colour emoji glyphs from a bitmap colour font into RGBA images.
#include <cstdint>
#include <optional>
#include <string>

#include "game/bake/RgbaImage.h"
#include "tools/baker/core/FontFace.h"

namespace baker {

inline constexpr const char* kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

class EmojiSource {
 public:
  explicit EmojiSource(const std::string& fontPath = kDefaultEmojiFont);

  bool IsOpen() const { return font_.IsOpen() && sized_; }
  bool HasGlyph(uint32_t codepoint) const;
  // The glyph at the font's own bitmap size, colour straight (not premultiplied). Logs and returns nothing
  // when the font lacks the code point or gives no colour bitmap.
  std::optional<Image> Render(uint32_t codepoint) const;

 private:
  FontFace font_;
  bool sized_ = false;
};

// "1F98A", "U+1F98A" or "u+1f98a" to a code point; nothing on garbage.
std::optional<uint32_t> ParseCodepoint(const std::string& text);
std::string FormatCodepoint(uint32_t codepoint);  // "1F98A"

}  // namespace baker
