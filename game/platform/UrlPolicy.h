#pragma once
// Which addresses the game may hand to the system opener: http, https and market links, and file: links to
// folders that exist (a file: link to a file, which the opener might run, is refused); no javascript:, no
// option-looking text, no control, format or space characters anywhere (no look-alike addresses), and web hosts
// in ASCII (punycode for other scripts).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vantora {

struct UrlPolicy {
  // Web and store links only.
  static bool IsOpenable(std::string_view url);
  // A "file://" link whose percent-decoded path is absolute, has no "." or ".." parts and no control
  // characters, and names an existing folder; the folder's path, or nullopt.
  static std::optional<std::filesystem::path> LocalFolderOf(std::string_view url);
  static bool IsOpenableLocalFolder(std::string_view url) { return LocalFolderOf(url).has_value(); }
  // The "file://" link of an absolute folder path, every byte outside the unreserved set and "/" escaped.
  static std::string FileUrlOf(const std::filesystem::path& folder);
};

}  // namespace Vantora
