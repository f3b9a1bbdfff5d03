/*
 * Fills a pixel buffer with one colour in the layout the chosen kind needs, then has libpng encode
 * it in memory. The caller gets the bytes of a complete file, or an empty string if encoding
 * fails.
 */
#pragma once
// Small PNG files of every colour type, written with libpng's own encoder, for the contact sheet tests.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace contactsheet::testing {

enum class PngKind { Rgb, Rgba, Grey, GreyAlpha, Rgb16, Palette };

// A w x h file of one colour; grey kinds use rgba[0] as the grey level, 16-bit ones rgba * 257.
inline std::string SolidPng(PngKind kind, int w, int h, const uint8_t rgba[4]) {
  png_image image;
  // libpng expects the fields not set below to be zero, its opaque pointer among them.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> wide;
  uint8_t colormap[3] = {rgba[0], rgba[1], rgba[2]};
  const size_t n = static_cast<size_t>(w) * h;
  const void* pixels = nullptr;
  switch (kind) {
    case PngKind::Rgb:
    case PngKind::Rgba: {
      const int channels = kind == PngKind::Rgb ? 3 : 4;
      image.format = kind == PngKind::Rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
      for (size_t i = 0; i < n; ++i) bytes.insert(bytes.end(), rgba, rgba + channels);
      pixels = bytes.data();
      break;
    }
    case PngKind::Grey:
      image.format = PNG_FORMAT_GRAY;
      bytes.assign(n, rgba[0]);
      pixels = bytes.data();
      break;
    case PngKind::GreyAlpha:
      image.format = PNG_FORMAT_GA;
      for (size_t i = 0; i < n; ++i) bytes.insert(bytes.end(), {rgba[0], rgba[3]});
      pixels = bytes.data();
      break;
    case PngKind::Rgb16:
      image.format = PNG_FORMAT_LINEAR_RGB;
      // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 120 becomes
      // 30840.
      for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) wide.push_back(static_cast<uint16_t>(rgba[k] * 257));
      pixels = wide.data();
      break;
    case PngKind::Palette:
      image.format = PNG_FORMAT_RGB_COLORMAP;
      image.colormap_entries = 1;
      // Every pixel is index 0, the only entry of the colour map.
      bytes.assign(n, 0);
      pixels = bytes.data();
      break;
  }
  png_alloc_size_t size = 0;
  const void* map = kind == PngKind::Palette ? colormap : nullptr;
  // With no buffer, the first call only works out the size; the second writes the file. A row
  // stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, map)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, map)) return {};
  // The second call sets size to the bytes really written, so any spare room is cut off.
  out.resize(size);
  return out;
}

}  // namespace contactsheet::testing
