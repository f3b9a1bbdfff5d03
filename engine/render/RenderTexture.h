#pragma once
// An off-screen target: colour RGBA8 with a 24-bit depth buffer, optionally multisampled (resolved into a
// single-sample texture before it is read). GL objects are made on first use, so it may be declared early.
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/render/Image.h"

namespace engine {

class RenderTexture : public Asset {
 public:
  // Samples are clamped to what the GPU offers; 0 or 1 means no multisampling.
  RenderTexture(int width, int height, int depthBits = 24, int samples = 1);
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  int RequestedSamples() const { return samples_; }
  // Samples actually in use once created (0 before).
  int ActualSamples() const { return actualSamples_; }
  // Changes the size; the contents are lost.
  void Resize(int width, int height);

  // Renderer side: binds the framebuffer to draw into; false (logged once) when it cannot be made.
  bool BindForDrawing();
  // Copies multisampled pixels into the readable texture; a no-op without multisampling.
  void Resolve();
  // Reads a rectangle of the resolved pixels (origin bottom-left) into an image whose rows run top down.
  Image ReadPixels(int x, int y, int width, int height);
  Image ReadPixels() { return ReadPixels(0, 0, width_, height_); }
  // The resolved colour texture (for drawing this target elsewhere).
  uint32_t ColorTexture() const { return colorTexture_; }
  uint32_t ResolvedFramebuffer() const { return resolveFbo_; }
  // Moves on each time the target is bound for drawing: what shows it may have to be drawn again.
  uint64_t ContentVersion() const { return contentVersion_; }

 private:
  bool Create();
  void Release();

  int width_;
  int height_;
  int depthBits_;
  int samples_;
  int actualSamples_ = 0;
  uint64_t generation_ = 0;
  bool failed_ = false;
  bool dirty_ = false;  // drawn since the last resolve
  uint64_t contentVersion_ = 0;
  uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  uint32_t resolveFbo_ = 0, colorTexture_ = 0, depth_ = 0;
};

}  // namespace engine
