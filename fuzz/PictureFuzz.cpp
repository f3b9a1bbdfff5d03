// A picture the player picks, as the import reads it: any of PNG, JPEG or WebP by its first bytes, with the
// import's limits, then framed and shrunk as for a bake (the bake itself is left out: its input is then ours).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/bake/ExifOrientation.h"
#include "game/bake/PhotoBaker.h"
#include "game/bake/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  baker::PictureLimits limits;
  limits.maxPixels = 4'000'000;  // the fuzzer's memory limit, not the game's
  const baker::DecodeResult r = baker::DecodePicture(bytes, limits);
  if (r.picture) (void)baker::PreparePhoto(r.picture->image, {0.3f, 0.6f, 1.5f}, 64);
  (void)baker::ReadExifOrientation(data, size);
  return 0;
}
