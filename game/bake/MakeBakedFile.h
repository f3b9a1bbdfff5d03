#pragma once
// From a picture to the baked file: low-poly picture, then pieces.
#include <string>

#include "game/bake/BakeOptions.h"
#include "game/bake/BakedFile.h"
#include "game/bake/RgbaImage.h"

namespace baker {

BakedFile MakeBakedFile(const Image& image, const BakeOptions& options, const std::string& name,
                        const std::string& sourceKind, const std::string& sourceRef);

}  // namespace baker
