/*
 * Owns the GL objects behind an off-screen target and rebuilds them when the context changes.
 * Create() is the gate: BindForDrawing() and ReadPixels() both pass through it, and it does
 * nothing while the objects belong to the current context generation. With multisampling, drawing
 * goes to one framebuffer and Resolve() copies its colour to a second one that holds the texture;
 * without it, drawing lands in the texture's framebuffer directly. Whoever samples the texture
 * after drawing must call Resolve() first, while ReadPixels() does so itself.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/GlContextState.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, int samples)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits), samples_(samples) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Returning early for an unchanged size keeps the contents and the GL objects.
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  // A new size may log a missing context once more.
  failed_ = false;
}

void RenderTexture::Release() {
  // GL names mean something only in the context that made them. After a context change the same
  // numbers may belong to other objects, so they are forgotten without being deleted.
  if (generation_ != 0 && generation_ == GlContextState::Current()) {
    const GLuint fbos[] = {msaaFbo_, resolveFbo_};
    const GLuint rbs[] = {msaaColor_, msaaDepth_, depth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &colorTexture_);
  }
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = colorTexture_ = depth_ = 0;
  generation_ = 0;
  actualSamples_ = 0;
}

namespace {
// Rounds up to a format GL has: 16 or less gives 16 bits, 17 to 31 gives 24, and 32 or more gives
// 32-bit float.
GLenum DepthFormat(int bits) {
  return bits >= 32 ? GL_DEPTH_COMPONENT32F : bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}
}  // namespace

bool RenderTexture::Create() {
  const uint64_t gen = GlContextState::Current();
  if (gen == 0) {
    if (!failed_) Log::Error("RenderTexture \"" + name + "\": no GL context to draw into");
    failed_ = true;
    return false;
  }
  if (generation_ == gen && resolveFbo_) return true;
  // Names left from an earlier context are dropped, not deleted, for the reason given in
  // Release().
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = colorTexture_ = depth_ = 0;
  // Set before anything is made, so that Release() deletes the partial set if the framebuffer
  // turns out incomplete.
  generation_ = gen;

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = std::min(samples_, static_cast<int>(maxSamples));
  actualSamples_ = samples > 1 ? samples : 1;

  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width_, height_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  // With multisampling, depth is attached to the multisampled framebuffer instead, as this one
  // then only receives resolved colour.
  if (actualSamples_ == 1 && depthBits_ > 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits_), width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (actualSamples_ > 1) {
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, actualSamples_, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    if (depthBits_ > 0) {
      glGenRenderbuffers(1, &msaaDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, actualSamples_, DepthFormat(depthBits_), width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    }
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!ok) {
    Log::Error("RenderTexture \"" + name + "\": framebuffer " + std::to_string(width_) + "x" + std::to_string(height_) +
               " is incomplete");
    Release();
    failed_ = true;
    return false;
  }
  return true;
}

bool RenderTexture::BindForDrawing() {
  if (!Create()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : resolveFbo_);
  // Marked on every successful bind, whether or not anything is then drawn.
  dirty_ = true;
  ++contentVersion_;
  return true;
}

void RenderTexture::Resolve() {
  // Without a multisampled framebuffer the texture already holds the pixels, and after a context
  // change the old ones are gone, so only the flag is cleared.
  if (!dirty_ || !msaaFbo_ || generation_ != GlContextState::Current()) {
    dirty_ = false;
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // The source and destination rectangles must match, as GL ES requires when resolving
  // multisampled pixels. Depth is not copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  dirty_ = false;
}

Image RenderTexture::ReadPixels(int x, int y, int width, int height) {
  // The origin is clamped before the size, so the remaining room is never negative: on a 100-wide
  // target, x 90 with width 30 reads 10 columns. A negative x moves to 0 without shortening the
  // width.
  x = std::clamp(x, 0, width_);
  y = std::clamp(y, 0, height_);
  width = std::clamp(width, 0, width_ - x);
  height = std::clamp(height, 0, height_ - y);
  if (width == 0 || height == 0 || !Create()) return Image{};
  Resolve();
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image img(width, height);
  for (int row = 0; row < height; ++row) {
    // GL returns the bottom row first, so with height 3, image row 0 takes source row 2. Alpha is
    // dropped on the way from four bytes to three.
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - row) * width * 4;
    uint8_t* dst = img.rgb.data() + static_cast<size_t>(row) * width * 3;
    for (int col = 0; col < width; ++col) {
      dst[col * 3] = src[col * 4];
      dst[col * 3 + 1] = src[col * 4 + 1];
      dst[col * 3 + 2] = src[col * 4 + 2];
    }
  }
  return img;
}

}  // namespace engine
