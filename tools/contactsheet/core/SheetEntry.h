#pragma once
// One picture of a contact sheet, already scaled to fit its cell, and the caption under it.
#include <string>

#include "tools/contactsheet/core/Picture.h"

namespace contactsheet {

struct SheetEntry {
  std::string caption;
  Picture thumbnail;
};

}  // namespace contactsheet
