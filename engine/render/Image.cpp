/*
 * Turns an RGB picture into PNG bytes with stb_image_write and, on request, stores them in a file.
 * WritePng goes through EncodePng, so both share one check of the picture, and an empty byte
 * vector is how a failed encoding is passed on.
 */
#include "engine/render/Image.h"

#include <fstream>

#include "engine/log/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  // The exact size check keeps the encoder from reading past the pixels: a 4 x 2 image must hold
  // 24 bytes.
  if (image.Empty() || image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3);
  return out;
}

bool WritePng(const Image& image, const std::string& path) {
  const std::vector<uint8_t> png = EncodePng(image);
  if (png.empty()) {
    Log::Error("PNG \"" + path + "\" not written: the image is empty");
    return false;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A path that did not open ends up here too, since writing to a failed stream leaves it failed.
  if (!f) {
    Log::Error("PNG \"" + path + "\" could not be written");
    return false;
  }
  return true;
}

}  // namespace engine
