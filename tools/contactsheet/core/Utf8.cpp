/*
 * Decodes UTF-8 one code point at a time. DecodeOne does the checking, and both public functions
 * advance by the length it reports, so they agree on where code points begin. That length is at
 * least 1, which is what makes their loops end.
 */
#include "tools/contactsheet/core/Utf8.h"

namespace contactsheet {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from text[i]; `length` is how many bytes it took.
char32_t DecodeOne(std::string_view text, size_t i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // Stays 1 on the failure returns, so only the lead byte is consumed: a text ending after E2 82
  // gives two replacements, one per byte.
  length = 1;
  if (lead < 0x80) return lead;
  size_t extra;
  char32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (i + extra >= text.size()) return kReplacement;
  for (size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return kReplacement;
    // Six more bits per byte: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro sign.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest value that needs each number of extra bytes. C0 80 decodes to 0, below 0x80, and
  // is refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  length = extra + 1;
  return cp;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0, length = 0; i < text.size(); i += length) out.push_back(DecodeOne(text, i, length));
  return out;
}

size_t Utf8PrefixBytes(std::string_view text, size_t count) {
  size_t i = 0, length = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n, i += length) DecodeOne(text, i, length);
  return i;
}

}  // namespace contactsheet
