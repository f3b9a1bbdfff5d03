#pragma once
// An RGBA8 picture for sprites, fonts and particles; uploaded to the GPU when first drawn, again after a change.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Color32.h"

namespace engine {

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
  bool smooth = true;  // linear filtering

  // Renderer side: the GL texture, uploading first when needed.
  uint32_t Bind();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  uint64_t uploaded_ = 0;
  uint32_t id_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace engine
