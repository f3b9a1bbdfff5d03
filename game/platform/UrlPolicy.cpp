/*
 * Decides which links may be opened and converts between folder paths and file links. IsOpenable
 * accepts web and store links by their prefix. LocalFolderOf checks the raw link, decodes it,
 * checks the decoded path and finally asks the file system whether it is a folder. FileUrlOf goes
 * the other way, escaping bytes in the form that LocalFolderOf decodes.
 */
#include "game/platform/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

namespace Vantora {

bool UrlPolicy::IsOpenable(std::string_view url) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
  // Covers the whole link, so a space or control character anywhere refuses it; bytes from 0x80 up
  // pass.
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

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::filesystem::path> UrlPolicy::LocalFolderOf(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (url.size() <= kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != static_cast<unsigned char>(kScheme[i])) return std::nullopt;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return std::nullopt;
  }
  const std::string_view encoded = url.substr(kScheme.size());
  // No host part, no query or fragment: only a local absolute path.
  if (encoded.empty() || encoded.front() != '/' || encoded.find_first_of("?#") != std::string_view::npos)
    return std::nullopt;
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c == '%') {
      // Both hex digits must be present: "%4" at the end is refused, while in "%41" at the end the
      // second digit is the last character.
      if (i + 2 >= encoded.size()) return std::nullopt;
      const int hi = HexValue(encoded[i + 1]), lo = HexValue(encoded[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // For "%2F", hi is 2 and lo is 15, giving 47, a slash.
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
      const auto u = static_cast<unsigned char>(c);
      // Control characters are checked again because the scan above saw them only in escaped form.
      // A decoded space is allowed here, so "%20" works in folder names.
      if (u < 0x20 || u == 0x7f) return std::nullopt;
    }
    path.push_back(c);
  }
  // The parts are split after decoding, so "%2e%2e" is caught as "..". Starting at 1 skips the
  // leading slash, and when no slash is left, end becomes the path size and the loop finishes
  // after that part.
  size_t start = 1;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return std::nullopt;
  return std::filesystem::path(path);
}

std::string UrlPolicy::FileUrlOf(const std::filesystem::path& folder) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : folder.string()) {
    // The unsigned value is needed for isalnum and for the shift below, since a plain char may be
    // negative. Escaping goes byte by byte: a space becomes "%20", and a two-byte UTF-8 letter C3
    // A9 becomes "%C3%A9".
    const auto u = static_cast<unsigned char>(c);
    if (IsUnreserved(u)) {
      url.push_back(c);
    } else {
      url.push_back('%');
      url.push_back(kHex[u >> 4]);
      url.push_back(kHex[u & 15]);
    }
  }
  return url;
}

}  // namespace Vantora
