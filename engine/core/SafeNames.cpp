/*
 * Tests a name byte by byte, and a path by splitting it at '/' and testing each piece as a name.
 */
#include "engine/core/SafeNames.h"

namespace engine {

bool IsSinglePathComponent(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (const char ch : name) {
    // Where char is signed, bytes of 0x80 and above (UTF-8 text) would be negative and fail the
    // control character test.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool IsPathInsideFolder(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // Empty pieces are refused too, so "/a", "a//b" and "a/" all fail, as does "a/../b".
    if (!IsSinglePathComponent(path.substr(start, slash == std::string_view::npos ? slash : slash - start))) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace engine
