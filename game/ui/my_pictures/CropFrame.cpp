/*
 * Converts between a crop, kept as a zoom and a centre in shares of the picture, and rectangles in
 * preview units measured from the preview's centre. Scale links the two, and Moved and Zoomed run
 * the crop through Held both before and after changing it.
 */
#include "game/ui/my_pictures/CropFrame.h"

#include <algorithm>
#include <cmath>

namespace Vantora {

float CropFrame::Scale() const {
  if (width_ <= 0 || height_ <= 0) return 0.f;
  // The longer side fills the preview: 2000x1000 on a side of 640 gives 0.32, so the picture
  // covers 640 by 320.
  return side_ / static_cast<float>(std::max(width_, height_));
}

engine::Vec4 CropFrame::PictureRect() const {
  const float w = width_ * Scale(), h = height_ * Scale();
  return {-w / 2, -h / 2, w, h};
}

engine::Vec4 CropFrame::FrameRect(const baker::PhotoCrop& crop) const {
  const baker::CropRect r = baker::CropRectFor(width_, height_, crop);
  const float s = Scale();
  const engine::Vec4 picture = PictureRect();
  // Picture rows run top down, the preview's y up.
  return {picture.x + r.x * s, picture.y + (height_ - r.y - r.size) * s, r.size * s, r.size * s};
}

baker::PhotoCrop CropFrame::Held(const baker::PhotoCrop& crop) const {
  baker::PhotoCrop held = crop;
  held.zoom = std::clamp(std::isfinite(crop.zoom) ? crop.zoom : 1.f, kMinZoom, kMaxZoom);
  if (width_ <= 0 || height_ <= 0) return held;
  // In shares, not pixels: a slow drag moves the frame by less than a pixel a frame and must still add up.
  const float side = std::min(width_, height_) / held.zoom;
  // Half the frame as a share of each side: 2000x1000 at zoom 2 has a 500 pixel frame, so halfX is
  // 0.125 and centreX stays within 0.125..0.875. The cap at 0.5 keeps rounding from pushing
  // clamp's low bound past its high one.
  const float halfX = std::min(0.5f, side / 2 / width_), halfY = std::min(0.5f, side / 2 / height_);
  held.centreX = std::clamp(std::isfinite(crop.centreX) ? crop.centreX : 0.5f, halfX, 1.f - halfX);
  held.centreY = std::clamp(std::isfinite(crop.centreY) ? crop.centreY : 0.5f, halfY, 1.f - halfY);
  return held;
}

baker::PhotoCrop CropFrame::Moved(const baker::PhotoCrop& crop, float dx, float dy) const {
  const float s = Scale();
  if (s <= 0.f) return crop;
  baker::PhotoCrop moved = Held(crop);
  moved.centreX += dx / s / width_;
  // Subtracted because dy points up while picture rows run down.
  moved.centreY -= dy / s / height_;
  return Held(moved);
}

baker::PhotoCrop CropFrame::Zoomed(const baker::PhotoCrop& crop, float factor) const {
  baker::PhotoCrop zoomed = Held(crop);
  zoomed.zoom = std::clamp(zoomed.zoom * factor, kMinZoom, kMaxZoom);
  return Held(zoomed);
}

}  // namespace Vantora
