#pragma once
// Pictures made by the tests themselves: a synthetic "photo" with gradients, shapes and fine detail, and
// its bytes as PNG, JPEG (optionally with an EXIF orientation) or WebP.
// clang-format off
#include <cstddef>
#include <cstdio>  // jpeglib.h needs size_t and FILE first
#include <jpeglib.h>
// clang-format on
#include <webp/encode.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/bake/PngBytes.h"
#include "game/bake/RgbaImage.h"

namespace test_pictures {

// A sky gradient, a sun, a dark hill and a stripe of fine texture: edges, flat areas and detail.
inline baker::Image MakePhoto(int w, int h) {
  baker::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float r = 90 + 120 * v, g = 150 + 60 * v, b = 230 - 40 * v;
      const float du = u - 0.7f, dv = v - 0.3f;
      if (du * du + dv * dv < 0.02f) r = 250, g = 200, b = 40;
      if (v > 0.65f + 0.1f * std::sin(u * 6.f)) r = 40 + 30 * u, g = 110, b = 50;
      if (v > 0.9f && (x / 3 + y / 3) % 2 == 0) r *= 0.7f, g *= 0.7f, b *= 0.7f;
      uint8_t* p = img.At(x, y);
      p[0] = static_cast<uint8_t>(r);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(b);
      p[3] = 255;
    }
  }
  return img;
}

inline std::vector<uint8_t> Png(const baker::Image& img) { return baker::EncodePngRgba(img); }

// A real PNG whose header claims another size, its CRC made right so only the size is wrong.
inline std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> png = Png(MakePhoto(40, 40));
  auto put = [&](size_t at, uint32_t x) {
    for (int k = 0; k < 4; ++k) png[at + k] = static_cast<uint8_t>(x >> (24 - 8 * k));
  };
  put(16, w);
  put(20, h);
  uint32_t c = 0xffffffffu;
  for (size_t i = 12; i < 29; ++i) {
    c ^= png[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  put(29, ~c);
  return png;
}

// `orientation` 0 writes no EXIF block.
inline std::vector<uint8_t> Jpeg(const baker::Image& img, int quality = 90, int orientation = 0) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(img.width);
  c.image_height = static_cast<JDIMENSION>(img.height);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  if (orientation > 0) {
    // "Exif\0\0", little-endian TIFF header, one IFD with the orientation tag.
    const uint8_t exif[] = {'E', 'x',  'i',  'f', 0,
                            0,   'I',  'I',  42,  0,
                            8,   0,    0,    0,   1,
                            0,   0x12, 0x01, 3,   0,
                            1,   0,    0,    0,   static_cast<uint8_t>(orientation),
                            0,   0,    0,    0,   0,
                            0,   0};
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof(exif));
  }
  std::vector<uint8_t> row(static_cast<size_t>(img.width) * 4);
  while (c.next_scanline < c.image_height) {
    std::memcpy(row.data(), img.At(0, static_cast<int>(c.next_scanline)), row.size());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

inline std::vector<uint8_t> Webp(const baker::Image& img, float quality = 90.f) {
  uint8_t* data = nullptr;
  const size_t size = WebPEncodeRGBA(img.rgba.data(), img.width, img.height, img.width * 4, quality, &data);
  std::vector<uint8_t> out(data, data + size);
  WebPFree(data);
  return out;
}

inline void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Mean absolute difference per channel (0..255) of two pictures of one size, colour only.
inline double MeanColourDifference(const baker::Image& a, const baker::Image& b) {
  if (a.width != b.width || a.height != b.height || a.Empty()) return 255.0;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
  }
  return sum / (static_cast<double>(a.width) * a.height * 3);
}

}  // namespace test_pictures
