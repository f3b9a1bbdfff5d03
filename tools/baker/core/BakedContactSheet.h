#pragma once
// One image showing many baked pictures side by side, each with its name and triangle count, so a
// person can judge the art at a glance.
#include <string>
#include <vector>

#include "game/bake/BakedPicture.h"
#include "game/bake/RgbaImage.h"

namespace baker {

struct ContactSheetEntry {
  std::string label;
  BakedPicture picture;
};

struct ContactSheetOptions {
  int cell = 256;        // picture area per entry, pixels
  int columns = 0;       // 0: about square
  int labelHeight = 24;  // strip under each picture; 0 for none
  int supersample = 2;   // pictures are drawn this much larger and averaged down
};

Image RenderContactSheet(const std::vector<ContactSheetEntry>& entries, const ContactSheetOptions& options = {});

}  // namespace baker
