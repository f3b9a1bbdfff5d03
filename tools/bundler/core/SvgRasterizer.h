#pragma once
// Draws an SVG file into pixels with the system's SVG renderer program (rsvg-convert), started with an
// argument vector, never through a shell.
#include <optional>
#include <string>

#include "game/bake/RgbaImage.h"

namespace bundler {

class SvgRasterizer {
 public:
  static constexpr size_t kMaxSvgBytes = 1u << 20;
  static constexpr int kMaxPixels = 4096;  // per side

  explicit SvgRasterizer(std::string program = "rsvg-convert") : program_(std::move(program)) {}

  // The picture at `zoom` times its own size (one SVG unit a pixel at zoom 1), straight alpha. Nothing,
  // with `error` set, when the file is missing or too large, the renderer fails, or the result is empty
  // or larger than kMaxPixels.
  std::optional<baker::Image> Render(const std::string& svgPath, double zoom, std::string& error) const;

 private:
  std::string program_;
};

}  // namespace bundler
