/*
 * Keeps the pixels in memory and mirrors them into a GL texture on demand. The setters touch only
 * the CPU copy: a whole replacement raises `version_`, a partial write grows `dirty_`, and both
 * raise `contentVersion_`. Bind compares these with what was last uploaded and sends the whole
 * picture, the dirty rectangle or nothing. It must run with the GL context current, while the
 * setters need none.
 */
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/GlContextState.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Texture2D::~Texture2D() {
  // A name from an earlier context may now belong to another texture, so it is deleted only in the
  // context that made it.
  if (id_ && generation_ == GlContextState::Current()) glDeleteTextures(1, &id_);
}

void Texture2D::SetPixels(int width, int height, std::vector<Color32> pixels) {
  if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * height) {
    Log::Error("Texture \"" + name + "\": " + std::to_string(pixels.size()) + " pixels do not fill " +
               std::to_string(width) + "x" + std::to_string(height) + "; kept the old picture");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++version_;
  ++contentVersion_;
  // The new version forces a whole upload, which covers any region still pending.
  dirty_ = {};
}

void Texture2D::SetPixelsRegion(int x, int y, int w, int h, const Color32* pixels, size_t count) {
  // Comparing x with `width_ - w` rather than x + w with `width_` keeps a huge x from overflowing
  // int.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width_ - w || y > height_ - h || !pixels ||
      count < static_cast<size_t>(w) * h) {
    Log::Error("Texture \"" + name + "\": region " + std::to_string(w) + "x" + std::to_string(h) + " at " +
               std::to_string(x) + "," + std::to_string(y) + " does not fit " + std::to_string(width_) + "x" +
               std::to_string(height_) + "; ignored");
    return;
  }
  for (int row = 0; row < h; ++row) {
    std::copy_n(pixels + static_cast<size_t>(row) * w, w,
                pixels_.begin() + (static_cast<size_t>(y + row) * width_ + x));
  }
  if (dirty_.Empty()) {
    dirty_ = {x, y, w, h};
  } else {
    // One box covers all pending writes, including untouched pixels between them: {2, 2, 4, 4}
    // joined with {8, 0, 2, 2} gives {2, 0, 8, 6}.
    const int x0 = std::min(dirty_.x, x), y0 = std::min(dirty_.y, y);
    const int x1 = std::max(dirty_.x + dirty_.w, x + w), y1 = std::max(dirty_.y + dirty_.h, y + h);
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
  }
  ++contentVersion_;
}

uint32_t Texture2D::Bind() {
  const uint64_t gen = GlContextState::Current();
  if (gen == 0) return 0;
  if (id_ == 0 || generation_ != gen) {
    glGenTextures(1, &id_);
    generation_ = gen;
    // Versions start at 1, so 0 never matches and the new texture gets a whole upload.
    uploaded_ = 0;
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  if (uploaded_ != version_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (width_ > 0 && height_ > 0) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    } else {
      // A picture without pixels still needs a complete texture to sample, so one default-coloured
      // pixel stands in.
      const Color32 white;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    }
    uploaded_ = version_;
    dirty_ = {};
  } else if (!dirty_.Empty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is the full picture, so GL must step by its width and skip to the rectangle's
    // corner. These settings are global and are reset below, or later uploads would read wrong
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty_.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty_.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirty_.x, dirty_.y, dirty_.w, dirty_.h, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels_.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    dirty_ = {};
  }
  return id_;
}

}  // namespace engine
