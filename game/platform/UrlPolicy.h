#pragma once
// Which addresses the game may hand to the system opener: http, https and market links, nothing else (no
// file:, no javascript:, no option-looking text, no control characters).
#include <string_view>

namespace Vantora {

struct UrlPolicy {
  static bool IsOpenable(std::string_view url);
};

}  // namespace Vantora
