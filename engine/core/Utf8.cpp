/*
 * Turns UTF-8 bytes into code points and back. The decoder that moves a cursor is the base:
 * decoding a whole text, measuring a prefix and sanitizing all loop over it, so they agree on
 * where a character ends and how a bad byte counts. It moves the cursor by at least one byte per
 * call, which ends those loops on any input.
 */
#include "engine/core/Utf8.h"

#include <algorithm>

namespace engine {

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  constexpr char32_t kBad = 0xFFFD;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  int len = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kBad;
  }
  // A sequence cut off by the end of the text costs one byte, so the bytes after its lead are
  // decoded on their own.
  if (pos + len > text.size()) {
    ++pos;
    return kBad;
  }
  for (int i = 1; i < len; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kBad;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // The bytes C0 AF give 0x2F, below the two-byte minimum of 0x80, so this overlong slash is
  // refused.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kBad;
  }
  pos += len;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8(text, pos));
  return out;
}

size_t Utf8PrefixBytes(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) DecodeUtf8(text, pos);
  return pos;
}

std::string SanitizeUtf8(std::string_view text, size_t maxBytes, bool& truncated) {
  truncated = false;
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  std::string one;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    if (c == '\r') {
      if (pos < text.size() && text[pos] == '\n') ++pos;
      c = '\n';
    }
    if (c == '\t') c = ' ';
    if ((c < 0x20 && c != '\n') || c == 0x7F) continue;
    one.clear();
    AppendUtf8(one, c);
    // The whole character is measured before it is added: with a limit of 4, "abc" plus a two-byte
    // character would make 5, so the result stays "abc".
    if (out.size() + one.size() > maxBytes) {
      truncated = true;
      break;
    }
    out += one;
  }
  return out;
}

}  // namespace engine
