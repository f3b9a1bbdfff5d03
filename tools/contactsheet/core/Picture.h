#pragma once
// The sheet and its thumbnails are the tools' one RGBA picture, the type the PNG module reads and writes.
#include "game/bake/RgbaImage.h"

namespace contactsheet {

using Picture = baker::Image;

}  // namespace contactsheet
