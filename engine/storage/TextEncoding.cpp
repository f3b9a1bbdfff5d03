/*
 * Converts raw text bytes to UTF-8 and repairs UTF-8 that is ill formed, as two independent paths
 * with no shared state. DecodeTextBytes looks at the leading mark and either copies the rest or
 * sends it through DecodeUtf16, which builds each code point and writes it with AppendUtf8. Bytes
 * taken as UTF-8 are not checked there, so a caller that needs well-formed text has to run
 * ToValidUtf8 on the result.
 */
#include "engine/storage/TextEncoding.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

DecodedText DecodeUtf16(std::string_view bytes, bool bigEndian) {
  DecodedText result;
  result.utf8.reserve(bytes.size());
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(bytes[i]);
    const auto b = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const size_t units = bytes.size() / 2;
  for (size_t u = 0; u < units; ++u) {
    const uint32_t w = unit(u * 2);
    if (w >= 0xD800 && w <= 0xDBFF && u + 1 < units) {
      const uint32_t low = unit((u + 1) * 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each surrogate carries ten bits above a base of 0x10000: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        AppendUtf8(result.utf8, 0x10000 + ((w - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    // Only the lone surrogate is replaced. The unit after it has not been consumed and is decoded
    // on its own in the next round.
    if (w >= 0xD800 && w <= 0xDFFF) {
      result.utf8 += kReplacement;
      result.malformed = true;
      continue;
    }
    AppendUtf8(result.utf8, w);
  }
  if (bytes.size() % 2 != 0) {
    result.utf8 += kReplacement;
    result.malformed = true;
  }
  return result;
}

}  // namespace

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Allowed range of the first continuation byte narrows for E0, ED, F0 and F4 (no overlongs, surrogates or
    // values past U+10FFFF); later continuation bytes are always 80..BF.
    int need = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c == 0xE0) {
      need = 2, lo = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      need = 2;
    } else if (c == 0xED) {
      need = 2, hi = 0x9F;
    } else if (c == 0xF0) {
      need = 3, lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      need = 3;
    } else if (c == 0xF4) {
      // The narrowed bound applies to the first continuation byte alone: F4 90 would start a value
      // past U+10FFFF, so it fails at 90.
      need = 3, hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const auto b = static_cast<uint8_t>(text[j]);
      if (b < lo || b > hi) {
        ok = false;
        break;
      }
      // The special range has done its work after one byte, so the remaining ones get the ordinary
      // range back.
      lo = 0x80, hi = 0xBF;
    }
    if (ok) {
      out.append(text.substr(i, j - i));
    } else {
      out += kReplacement;
    }
    // On failure j stands on the byte that did not fit, which is examined again as a possible
    // start. E2 82 41 therefore becomes one U+FFFD followed by "A", and the letter is not
    // swallowed.
    i = j;
  }
  return out;
}

DecodedText DecodeTextBytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {std::string(bytes.substr(3)), false};
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  return {std::string(bytes), false};
}

}  // namespace engine
