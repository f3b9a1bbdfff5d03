#pragma once
// The names of the size units shown with a download ("KB", "MB"), in the interface language.
#include <string>

namespace Vantora {

struct SizeUnits {
  std::string kilobytes = "KB";
  std::string megabytes = "MB";

  // From "SID_UNIT_KB" and "SID_UNIT_MB"; the English names without a localiser.
  static SizeUnits Localised();
};

}  // namespace Vantora
