#pragma once
// An RGBA8 picture for sprites, fonts and particles; uploaded to the GPU when first drawn, again after a change.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Color32.h"

namespace engine {

// A rectangle of texture pixels, origin at the first (bottom) row.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Texture2D : public Asset {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, Color32 fill = {});
  ~Texture2D() override;
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Rows from the bottom up, as GL reads them. A pixel list of the wrong size is logged and ignored.
  void SetPixels(int width, int height, std::vector<Color32> pixels);
  const std::vector<Color32>& Pixels() const { return pixels_; }
  // Overwrites a w x h block at (x, y) (`pixels` row by row, in texture row order) and queues only that
  // rectangle for upload; a picture already on the GPU is not sent again whole. A block that does not lie
  // inside the picture, or a short pixel list, is logged and ignored.
  void SetPixelsRegion(int x, int y, int w, int h, const Color32* pixels, size_t count);
  // The union of the regions written since the last upload (empty when none is pending).
  PixelRect PendingRegion() const { return dirty_; }
  // Moves on at every change of the pixels, whole or in part.
  uint64_t ContentVersion() const { return contentVersion_; }
  bool smooth = true;  // linear filtering

  // Renderer side: the GL texture, uploading first when needed.
  uint32_t Bind();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  uint64_t contentVersion_ = 1;
  uint64_t uploaded_ = 0;
  uint32_t id_ = 0;
  uint64_t generation_ = 0;
  PixelRect dirty_;
};

}  // namespace engine
