/*
 * Reads and writes PNG files through libpng's simplified API, with pixels as tightly packed 8-bit
 * RGBA. Both functions log a failure and report it through their return value.
 */
#include "tools/baker/core/PngFile.h"

#include <png.h>

#include <cstring>

#include "engine/log/Log.h"

namespace baker {

std::optional<Image> LoadPng(const std::string& path) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    engine::Log::Error("baker: cannot read PNG '" + path + "': " + img.message);
    return std::nullopt;
  }
  // Set after the header read, which fills in the file's own format; the finish call then converts
  // the pixels to RGBA.
  img.format = PNG_FORMAT_RGBA;
  if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
    engine::Log::Error("baker: PNG '" + path + "' has an unusable size");
    // Leaving before the finish call means libpng's read state has to be released by hand.
    png_image_free(&img);
    return std::nullopt;
  }
  Image out(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    engine::Log::Error("baker: broken PNG '" + path + "': " + img.message);
    png_image_free(&img);
    return std::nullopt;
  }
  return out;
}

bool SavePng(const std::string& path, const Image& image) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  // The empty check comes first, so libpng is never asked to write an image without pixels.
  if (image.Empty() || !png_image_write_to_file(&img, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    engine::Log::Error("baker: cannot write PNG '" + path + "'" +
                       (image.Empty() ? "" : std::string(": ") + img.message));
    return false;
  }
  return true;
}

}  // namespace baker
