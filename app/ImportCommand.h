#pragma once
// `vantora import FILE...`: each picture becomes one of "My pictures" in the data folder, as the gallery's
// "+" tile would make it (whole picture framed, the chosen difficulty).
#include <ostream>

#include "app/AppOptions.h"

namespace vantora_app {

// One line per file: "<file>: imported as <uid> (N pieces)" on `out`, or "vantora: import: <file>: <reason>"
// on `err`. 0 when every file was imported, 1 when any was not.
int ImportPictures(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vantora_app
