// The crop screen's arithmetic: the picture fitted on the preview, the frame where the bake will cut, drags
// and zooms held inside the picture.
#include "game/ui/my_pictures/CropFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Vantora::CropFrame;

void ExpectRect(const engine::Vec4& got, const engine::Vec4& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.z, want.z, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
}

TEST(CropFrame, PictureAndFrameOnThePreview) {
  const struct {
    int w, h;
    baker::PhotoCrop crop;
    engine::Vec4 picture, frame;
  } cases[] = {
      // Wide: fitted by width, the whole-height square in the middle.
      {1000, 500, {}, {-320, -160, 640, 320}, {-160, -160, 320, 320}},
      // Tall: fitted by height; y runs up, picture rows down, so the top of the picture is the frame's top.
      {500, 1000, {0.5f, 0.25f, 1.f}, {-160, -320, 320, 640}, {-160, 0, 320, 320}},
      // Zoom 2 at the bottom-right corner: a quarter of the short side, pushed inside.
      {1000, 500, {1.f, 1.f, 2.f}, {-320, -160, 640, 320}, {160, -160, 160, 160}},
      {400, 400, {0.2f, 0.7f, 4.f}, {-320, -320, 640, 640}, {-272, -208, 160, 160}},
  };
  for (const auto& c : cases) {
    const CropFrame f(c.w, c.h, 640);
    ExpectRect(f.PictureRect(), c.picture, "picture");
    ExpectRect(f.FrameRect(c.crop), c.frame, "frame");
    // The frame is where the bake cuts: the same pixels.
    const baker::CropRect cut = baker::CropRectFor(c.w, c.h, f.Held(c.crop));
    const float scale = 640.f / std::max(c.w, c.h);
    EXPECT_NEAR(cut.size * scale, f.FrameRect(c.crop).z, 0.01f);
  }
}

TEST(CropFrame, DragsAndZoomsStayInsideThePicture) {
  const CropFrame f(1000, 500, 640);  // 0.64 preview units a pixel
  const baker::PhotoCrop start = f.Held({});
  const struct {
    const char* what;
    baker::PhotoCrop got;
    float x, y, zoom;
  } cases[] = {
      {"right by 64 units is 100 pixels", f.Moved(start, 64, 0), 0.6f, 0.5f, 1.f},
      {"far right stops at the edge", f.Moved(start, 1000, 0), 0.75f, 0.5f, 1.f},
      {"far left stops at the edge", f.Moved(start, -1000, 0), 0.25f, 0.5f, 1.f},
      {"up has no room at zoom 1", f.Moved(start, 0, 50), 0.5f, 0.5f, 1.f},
      {"up at zoom 2 moves toward the picture's top row", f.Moved(f.Zoomed(start, 2.f), 0, 32), 0.5f, 0.4f, 2.f},
      {"one zoom step", f.Zoomed(start, CropFrame::kZoomStep), 0.5f, 0.5f, 1.25f},
      {"zoom stops at 4", f.Zoomed(start, 100.f), 0.5f, 0.5f, 4.f},
      {"zoom stops at 1", f.Zoomed(start, 0.01f), 0.5f, 0.5f, 1.f},
      {"zooming out at an edge pulls the frame back in", f.Zoomed(f.Moved(f.Zoomed(start, 4.f), 1000, 1000), 0.25f),
       0.75f, 0.5f, 1.f},
      {"a broken crop reads as the whole picture", f.Held({NAN, INFINITY, NAN}), 0.5f, 0.5f, 1.f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.got.centreX, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(c.got.centreY, c.y, 1e-4f) << c.what;
    EXPECT_NEAR(c.got.zoom, c.zoom, 1e-4f) << c.what;
  }
}

TEST(CropFrame, SlowDragsAddUp) {
  const CropFrame f(1000, 500, 640);
  baker::PhotoCrop crop = f.Held({});
  // Half a unit a frame is under a pixel of the picture; a hundred of them are 50 units, 78 pixels.
  for (int i = 0; i < 100; ++i) crop = f.Moved(crop, 0.5f, 0);
  EXPECT_NEAR(crop.centreX, 0.5f + 50.f / 0.64f / 1000.f, 1e-4f);
}

}  // namespace
