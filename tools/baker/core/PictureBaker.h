#pragma once
// From a source (emoji code point or PNG file) to the baked file.
#include <optional>
#include <string>

#include "game/bake/BakeOptions.h"
#include "game/bake/BakedFile.h"
#include "game/bake/BakedPicture.h"
#include "game/bake/MakeBakedFile.h"
#include "game/bake/RgbaImage.h"
#include "tools/baker/core/EmojiSource.h"

namespace baker {

// Log an error and give nothing when the source can't be read or yields no triangles.
std::optional<BakedFile> BakeEmoji(const EmojiSource& font, uint32_t codepoint, const BakeOptions& options,
                                   const std::string& name);
std::optional<BakedFile> BakePngFile(const std::string& path, const BakeOptions& options, const std::string& name);

}  // namespace baker
