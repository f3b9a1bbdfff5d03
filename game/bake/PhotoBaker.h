#pragma once
// A photo or drawing the player brings, made into a puzzle: the square the player framed, laid on white
// (a photo has no background to leave out), shrunk to the bake's working size, then baked with more of
// the points on edges so faces and outlines survive.
#include <cstdint>
#include <functional>
#include <string>

#include "game/bake/BakeOptions.h"
#include "game/bake/BakedFile.h"
#include "game/bake/RgbaImage.h"

namespace baker {

// Triangles at each of the three difficulties the player picks from (0 easy, 1 medium, 2 hard).
inline constexpr int kPhotoTriangles[3] = {160, 320, 560};
inline constexpr int kPhotoDifficulties = 3;
// The larger side of the picture the sampler works on; larger costs time and adds nothing at these counts.
inline constexpr int kPhotoWorkSide = 512;

// Where the square frame sits on the picture: its centre as a share of width and height, and the zoom
// (1: the largest square that fits; up to 4).
struct PhotoCrop {
  float centreX = 0.5f;
  float centreY = 0.5f;
  float zoom = 1.f;
};

struct CropRect {
  int x = 0, y = 0, size = 0;
};

// The frame in pixels, always inside the picture: zoom clamped to [1, 4], the centre moved so the
// square fits. Size 0 for an empty picture.
CropRect CropRectFor(int width, int height, const PhotoCrop& crop);

// True when some pixel is at least half opaque.
bool HasVisiblePixels(const Image& image);

// The framed square over white, its side at most `workSide`, every pixel opaque.
Image PreparePhoto(const Image& picture, const PhotoCrop& crop, int workSide = kPhotoWorkSide);

BakeOptions PhotoBakeOptions(int difficulty, uint64_t seed);

// A prepared photo baked into pieces under `uid`; deterministic in (picture, difficulty, seed).
BakedFile BakePhoto(const Image& prepared, int difficulty, uint64_t seed, const std::string& uid);

// The same seed for the same bytes, so importing a picture twice gives the same puzzle.
uint64_t SeedForBytes(const uint8_t* data, size_t size);

}  // namespace baker
