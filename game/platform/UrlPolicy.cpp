#include "game/platform/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "engine/core/Utf8.h"

namespace Vantora {

namespace {

// Characters that show as nothing, as a blank or reorder what follows, so that an address reads as another one:
// controls (C0, DEL, C1), format characters (Unicode Cf: soft hyphen, zero widths, bidirectional marks and
// overrides, tags...), and every space and line or paragraph separator (Zs, Zl, Zp).
bool IsHiddenOrSpace(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRanges[] = {
      {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
      {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x1680, 0x1680},
      {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},
      {0x3000, 0x3000},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
      {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  for (const Range& r : kRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

// Decodes `text` as UTF-8; false on any malformed, overlong or surrogate sequence.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t c = engine::DecodeUtf8(text, i);
    if (engine::WasMalformedUtf8(c, start, i)) return false;
    out.push_back(c);
  }
  return true;
}

}  // namespace

bool UrlPolicy::IsOpenable(std::string_view url) {
  static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
  std::u32string chars;
  if (!DecodeUtf8(url, chars)) return false;
  for (const char32_t c : chars)
    if (IsHiddenOrSpace(c)) return false;
  for (std::string_view scheme : kSchemes) {
    if (url.size() <= scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(url[i])) == static_cast<unsigned char>(scheme[i]);
    if (!same) continue;
    // The host (with any user part and port) is ASCII: a name in another script is written as punycode
    // ("xn--"), so a look-alike letter cannot pass for a Latin one. Percent escapes do not belong there either.
    const std::string_view rest = url.substr(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    for (const char c : authority) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x80 || c == '%' || c == '\\') return false;
    }
    return true;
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
