/*
 * Gets an image from a font glyph or a PNG file, has MakeBakedFile bake it with a record of its
 * source, and turns a result without pieces into nothing, so a returned file has at least one
 * piece.
 */
#include "tools/baker/core/PictureBaker.h"

#include "engine/log/Log.h"
#include "tools/png/PngCodec.h"

namespace baker {

std::optional<BakedFile> BakeEmoji(const EmojiSource& font, uint32_t codepoint, const BakeOptions& options,
                                   const std::string& name) {
  const std::optional<Image> image = font.Render(codepoint);
  // Quiet here because Render logs its own failures.
  if (!image) return std::nullopt;
  BakedFile f = MakeBakedFile(*image, options, name, "emoji", FormatCodepoint(codepoint));
  if (f.pieces.empty()) {
    engine::Log::Error("baker: U+" + FormatCodepoint(codepoint) + " gave no triangles");
    return std::nullopt;
  }
  return f;
}

std::optional<BakedFile> BakePngFile(const std::string& path, const BakeOptions& options, const std::string& name) {
  const std::optional<Image> image = tools_png::LoadPng(path);
  if (!image) return std::nullopt;
  BakedFile f = MakeBakedFile(*image, options, name, "png", path);
  if (f.pieces.empty()) {
    engine::Log::Error("baker: '" + path + "' gave no triangles");
    return std::nullopt;
  }
  return f;
}

}  // namespace baker
