#pragma once
// The crop screen's arithmetic, apart from its widgets: where the picture and the square frame sit on the
// preview, and how a drag or a zoom moves the frame. The frame always stays inside the picture, so what the
// preview shows is what the bake takes (baker::CropRectFor).
#include "engine/math/MathTypes.h"
#include "game/bake/PhotoBaker.h"

namespace Vantora {

class CropFrame {
 public:
  static constexpr float kMinZoom = 1.f;
  static constexpr float kMaxZoom = 4.f;
  // One press of the zoom buttons (or a wheel step) zooms by this factor.
  static constexpr float kZoomStep = 1.25f;
  // A key press moves the frame by this share of its side.
  static constexpr float kKeyStep = 0.1f;

  CropFrame(int pictureWidth, int pictureHeight, float previewSide)
      : width_(pictureWidth), height_(pictureHeight), side_(previewSide) {}

  // The picture on the preview square, fitted whole and centred: x, y (bottom left, from the preview's centre),
  // width, height, in the preview's units.
  engine::Vec4 PictureRect() const;
  // The frame on the preview, same units.
  engine::Vec4 FrameRect(const baker::PhotoCrop& crop) const;
  // The frame moved by (dx, dy) preview units (y up), held inside the picture.
  baker::PhotoCrop Moved(const baker::PhotoCrop& crop, float dx, float dy) const;
  // The frame zoomed by `factor` about its centre (zoom within [1, 4]), held inside the picture.
  baker::PhotoCrop Zoomed(const baker::PhotoCrop& crop, float factor) const;
  // The crop with its zoom in range and its centre where the whole frame lies inside the picture.
  baker::PhotoCrop Held(const baker::PhotoCrop& crop) const;

 private:
  float Scale() const;  // preview units per picture pixel

  int width_;
  int height_;
  float side_;
};

}  // namespace Vantora
