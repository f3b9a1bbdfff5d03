#pragma once
// From a source (emoji code point or PNG file) to the baked file: low-poly picture, then pieces.
#include <optional>
#include <string>

#include "tools/baker/core/BakedFile.h"
#include "tools/baker/core/BakeOptions.h"
#include "tools/baker/core/BakedPicture.h"
#include "tools/baker/core/EmojiSource.h"
#include "tools/baker/core/Image.h"

namespace baker {

BakedFile MakeBakedFile(const Image& image, const BakeOptions& options, const std::string& name,
                        const std::string& sourceKind, const std::string& sourceRef);

// Log an error and give nothing when the source can't be read or yields no triangles.
std::optional<BakedFile> BakeEmoji(const EmojiSource& font, uint32_t codepoint, const BakeOptions& options,
                                   const std::string& name);
std::optional<BakedFile> BakePngFile(const std::string& path, const BakeOptions& options, const std::string& name);

}  // namespace baker
