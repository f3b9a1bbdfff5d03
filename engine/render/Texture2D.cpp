#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/render/GlContextState.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Texture2D::~Texture2D() {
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
}

uint32_t Texture2D::Bind() {
  const uint64_t gen = GlContextState::Current();
  if (gen == 0) return 0;
  if (id_ == 0 || generation_ != gen) {
    glGenTextures(1, &id_);
    generation_ = gen;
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
      const Color32 white;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    }
    uploaded_ = version_;
  }
  return id_;
}

}  // namespace engine
