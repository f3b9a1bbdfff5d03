/*
 * Paints a square backdrop, stacks emoji glyphs on it and bakes the result. ComposeScene draws the
 * backdrop first and then each subject in list order, so later subjects cover earlier ones.
 * Positions and sizes in the scene are shares of the side, with y down, and become pixels only
 * here. BakeScene wraps this with reading the scene file and rejecting a bake without pieces.
 */
#include "tools/baker/core/SceneCompositor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log/Log.h"
#include "tools/baker/core/PictureBaker.h"

namespace baker {
namespace {

constexpr int kSamples = 4;              // per axis
constexpr float kRoundedRadius = 0.18f;  // share of the side

bool InsideShape(BackdropShape shape, float u, float v) {
  switch (shape) {
    case BackdropShape::Circle: {
      const float dx = u - 0.5f, dy = v - 0.5f;
      return dx * dx + dy * dy <= 0.25f;
    }
    case BackdropShape::Rounded: {
      const float r = kRoundedRadius;
      // Measures from the nearest point of the inner square, so only the corners can fail. At u =
      // v = 0.05 that point is (0.18, 0.18) and the squared distance 0.0338 exceeds 0.0324:
      // outside.
      const float cx = std::clamp(u, r, 1.f - r), cy = std::clamp(v, r, 1.f - r);
      const float dx = u - cx, dy = v - cy;
      return dx * dx + dy * dy <= r * r;
    }
    // None passes too, since bands may still be drawn without a backdrop; BackdropAt decides
    // whether a sample has any colour.
    case BackdropShape::Square:
    case BackdropShape::None:
      return true;
  }
  return true;
}

// Colour of the backdrop at one sample: the last band that covers it, else the backdrop's own colour.
const uint8_t* BackdropAt(const SceneDescription& scene, float u, float v) {
  const uint8_t* colour = scene.shape == BackdropShape::None ? nullptr : scene.backdrop;
  for (const SceneBand& b : scene.bands) {
    // Only the top edge waves; the bottom stays straight. With from 0.6, wave 0.05 and waves 2,
    // the sine is 1 at u = 0.125 and the top drops to 0.65.
    const float top = b.from + b.wave * std::sin(2.f * std::numbers::pi_v<float> * b.waves * u);
    if (v >= top && v <= b.to) colour = b.rgba;
  }
  return colour;
}

// Divides both axes by the width, so the image must be square.
void DrawBackdrop(Image& out, const SceneDescription& scene) {
  const float n = static_cast<float>(out.width);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u = (x + (sx + 0.5f) / kSamples) / n, v = (y + (sy + 0.5f) / kSamples) / n;
          if (!InsideShape(scene.shape, u, v)) continue;
          const uint8_t* c = BackdropAt(scene, u, v);
          if (!c) continue;
          const float a = c[3];
          // Colours are weighted by alpha and divided by the alpha sum below, so faint samples
          // count for less and missed ones don't darken an edge.
          for (int k = 0; k < 3; ++k) acc[k] += c[k] * a;
          acc[3] += a;
        }
      }
      uint8_t* o = out.At(x, y);
      if (acc[3] <= 0.f) continue;
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::clamp(acc[k] / acc[3], 0.f, 255.f) + 0.5f);
      // Averages over all 16 samples, missed ones included: 4 opaque hits give alpha 64 at full
      // colour.
      o[3] = static_cast<uint8_t>(std::clamp(acc[3] / (kSamples * kSamples), 0.f, 255.f) + 0.5f);
    }
  }
}

// Straight-alpha "over" of `src` with its top-left corner at (left, top), clipped to `dst`.
void Over(Image& dst, const Image& src, int left, int top, bool flip) {
  for (int y = 0; y < src.height; ++y) {
    const int dy = top + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int dx = left + x;
      if (dx < 0 || dx >= dst.width) continue;
      // Only the column read is mirrored, so a flipped subject stays in place.
      const uint8_t* s = src.At(flip ? src.width - 1 - x : x, y);
      // Also keeps oa above zero for the division below.
      if (s[3] == 0) continue;
      uint8_t* d = dst.At(dx, dy);
      const float sa = s[3] / 255.f, da = d[3] / 255.f;
      const float oa = sa + da * (1.f - sa);
      for (int k = 0; k < 3; ++k) {
        // At sa 0.5, a 200 over an opaque 100 gives 150.
        const float c = (s[k] * sa + d[k] * da * (1.f - sa)) / oa;
        d[k] = static_cast<uint8_t>(std::clamp(c, 0.f, 255.f) + 0.5f);
      }
      d[3] = static_cast<uint8_t>(std::clamp(oa * 255.f, 0.f, 255.f) + 0.5f);
    }
  }
}

}  // namespace

std::optional<Image> ComposeScene(const SceneDescription& scene, const EmojiSource& font) {
  Image out(scene.size, scene.size);
  DrawBackdrop(out, scene);
  for (const SceneSubject& s : scene.subjects) {
    const std::optional<Image> glyph = font.Render(s.codepoint);
    // One missing glyph gives up the whole scene instead of leaving a gap in the picture.
    if (!glyph) return std::nullopt;
    const float side = s.size * static_cast<float>(scene.size);
    // The size applies to the glyph's longer side: 136 x 128 at size 0.5 in a 512 scene becomes
    // 256 x 241.
    const float k = side / static_cast<float>(std::max(glyph->width, glyph->height));
    const int w = std::max(1, static_cast<int>(std::lround(glyph->width * k)));
    const int h = std::max(1, static_cast<int>(std::lround(glyph->height * k)));
    const Image scaled = ResizeBilinear(*glyph, w, h);
    // The subject's position is its centre: x = 0.25 in a 512 scene with w = 100 gives left = 78.
    // It can be negative near an edge, and Over clips it.
    const int left = static_cast<int>(std::lround(s.x * scene.size - w / 2.f));
    const int top = static_cast<int>(std::lround(s.y * scene.size - h / 2.f));
    Over(out, scaled, left, top, s.flip);
  }
  return out;
}

std::optional<BakedFile> BakeScene(const EmojiSource& font, const std::string& scenePath, const BakeOptions& options,
                                   const std::string& name, const std::string& sourceRef) {
  const std::optional<SceneDescription> scene = ReadSceneDescription(scenePath);
  if (!scene) return std::nullopt;
  const std::optional<Image> image = ComposeScene(*scene, font);
  if (!image) {
    engine::Log::Error("baker: the scene '" + scenePath + "' could not be composed");
    return std::nullopt;
  }
  // The file records sourceRef, while scenePath serves for reading and for log messages.
  BakedFile f = MakeBakedFile(*image, options, name, "scene", sourceRef);
  if (f.pieces.empty()) {
    engine::Log::Error("baker: the scene '" + scenePath + "' gave no triangles");
    return std::nullopt;
  }
  return f;
}

}  // namespace baker
