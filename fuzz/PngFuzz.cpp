// Screenshot PNG bytes from outside, as the contact sheet reads them, then scaled to a cell.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/contactsheet/core/ScaleByArea.h"
#include "tools/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto picture = tools_png::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (picture) {
    const contactsheet::FitSize fit = contactsheet::FitInside(picture->width, picture->height, 64, 192);
    (void)contactsheet::ScaleByArea(*picture, fit.width, fit.height);
  }
  return 0;
}
