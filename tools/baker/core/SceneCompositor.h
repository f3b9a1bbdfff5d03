#pragma once
// Lays a scene's subjects out on its backdrop in one RGBA picture, ready for the low-poly bake.
#include <optional>
#include <string>

#include "game/bake/BakeOptions.h"
#include "game/bake/BakedFile.h"
#include "game/bake/RgbaImage.h"
#include "tools/baker/core/EmojiSource.h"
#include "tools/baker/core/SceneDescription.h"

namespace baker {

// The backdrop's edges and band tops are antialiased (4 x 4 samples a pixel); outside the backdrop shape the
// picture is transparent, so the puzzle's outline is the shape. Logs and gives nothing when a subject's
// glyph is missing.
std::optional<Image> ComposeScene(const SceneDescription& scene, const EmojiSource& font);

// Reads, composes and bakes one scene file; the baked file's source is {"kind": "scene", "path": sourceRef}.
std::optional<BakedFile> BakeScene(const EmojiSource& font, const std::string& scenePath, const BakeOptions& options,
                                   const std::string& name, const std::string& sourceRef);

}  // namespace baker
