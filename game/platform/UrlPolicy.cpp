#include "game/platform/UrlPolicy.h"

#include <array>
#include <cctype>

namespace Vantora {

bool UrlPolicy::IsOpenable(std::string_view url) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  for (std::string_view scheme : kSchemes) {
    if (url.size() <= scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(url[i])) == static_cast<unsigned char>(scheme[i]);
    if (same) return true;
  }
  return false;
}

}  // namespace Vantora
