/*
 * Bakes the image into coloured triangles, cuts those into pieces and gathers both with the
 * caller's labels. One seed drives the bake and the cut, so changing it alters both; width and
 * height are the source image's.
 */
#include "game/bake/MakeBakedFile.h"

#include "game/bake/LowPolyBaker.h"
#include "game/bake/PieceCut.h"

namespace baker {

BakedFile MakeBakedFile(const Image& image, const BakeOptions& options, const std::string& name,
                        const std::string& sourceKind, const std::string& sourceRef) {
  const BakedPicture picture = BakeLowPoly(image, options);
  BakedFile f;
  f.name = name;
  f.sourceKind = sourceKind;
  f.sourceRef = sourceRef;
  f.seed = options.seed;
  f.targetTriangles = options.targetTriangles;
  f.width = picture.width;
  f.height = picture.height;
  f.displacementRange = DisplacementRange(picture);
  f.pieces = CutPieces(picture, options.seed);
  return f;
}

}  // namespace baker
