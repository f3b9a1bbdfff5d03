#pragma once
// Draws short labels into images with an outline font.
#include <cstdint>
#include <string>

#include "game/bake/RgbaImage.h"
#include "tools/baker/core/FontFace.h"

namespace baker {

inline constexpr const char* kDefaultLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextPainter {
 public:
  TextPainter(const std::string& fontPath = kDefaultLabelFont, int pixelHeight = 16);
  bool IsOpen() const { return font_.IsOpen(); }

  // Width in pixels of the ASCII text as it would be drawn.
  int Measure(const std::string& text) const;
  // Baseline at y; characters outside the image are clipped. No-op when the font didn't open.
  void Draw(Image& target, int x, int y, const std::string& text, const uint8_t rgb[3]) const;

 private:
  FontFace font_;
};

}  // namespace baker
