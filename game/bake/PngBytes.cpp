/*
 * Encodes RGBA pixels to PNG with libpng's simplified API, in two passes over the same settings:
 * one learns the size, one writes.
 */
#include "game/bake/PngBytes.h"

#include <png.h>

#include <cstring>

namespace baker {

std::vector<uint8_t> EncodePngRgba(const Image& image) {
  // libpng gets a bare pointer and trusts width and height, so a shorter buffer would be read past
  // its end.
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return {};
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) return {};
  // The second pass set size to the bytes really written.
  out.resize(size);
  return out;
}

}  // namespace baker
