/*
 * Opens the first face of a font file and releases it again with the object.
 */
#include "tools/baker/core/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/log/Log.h"

namespace baker {

FontFace::FontFace(const std::string& path) : path_(path) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    engine::Log::Error("baker: FreeType failed to start");
    return;
  }
  if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    engine::Log::Error("baker: cannot open font '" + path + "'");
  }
}

FontFace::~FontFace() {
  // The face goes first because it belongs to the library that the next line shuts down.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

}  // namespace baker
