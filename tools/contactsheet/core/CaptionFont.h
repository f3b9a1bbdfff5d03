#pragma once
// One outline font at one pixel size, for the captions and the heading of a contact sheet (FreeType).
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/contactsheet/core/Picture.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace contactsheet {

// The game's face, then one that every Debian desktop has.
inline constexpr const char* kDefaultCaptionFonts[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct Rgb {
  uint8_t r, g, b;
};

class CaptionFont {
 public:
  // IsOpen() is false (and `Error()` says why) when the file is not a font FreeType can read.
  CaptionFont(const std::string& path, int pixelHeight);
  ~CaptionFont();
  CaptionFont(const CaptionFont&) = delete;
  CaptionFont& operator=(const CaptionFont&) = delete;

  bool IsOpen() const { return face_ != nullptr; }
  const std::string& Error() const { return error_; }
  int PixelHeight() const { return pixelHeight_; }
  // From the baseline up to the top of a capital, and down to the bottom of a descender, in pixels.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }

  // Width in pixels of UTF-8 text as Draw lays it out (malformed bytes count as U+FFFD).
  int Measure(std::string_view utf8) const;
  // `utf8` itself when it fits in `maxWidth`, else as much of it as fits followed by an ellipsis.
  std::string Fit(std::string_view utf8, int maxWidth) const;
  // Pen starts at x on the baseline y; coverage is blended over what is there and clipped to the picture.
  // Nothing is drawn when the font did not open.
  void Draw(Picture& target, int x, int y, std::string_view utf8, Rgb color) const;

 private:
  std::string error_;
  int pixelHeight_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace contactsheet
