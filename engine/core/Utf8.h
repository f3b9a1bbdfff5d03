#pragma once
// The one UTF-8 reader and writer (text layout, labels, addresses, the tools' captions): outside text may hold
// any bytes, so malformed sequences become U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes the character at `pos`, advancing `pos` past it (one byte for a malformed sequence, which reads
// as U+FFFD; overlong forms, surrogates and values past U+10FFFF are malformed).
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);
// Every character of `text`, malformed sequences each as U+FFFD (decoding goes on at the next byte).
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The byte length of the first `count` characters as DecodeUtf8 counts them.
size_t Utf8PrefixBytes(std::string_view text, size_t count);
// True when the character DecodeUtf8 just read from `start` to `pos` was a malformed byte, not a U+FFFD of the
// text's own.
inline bool WasMalformedUtf8(char32_t c, size_t start, size_t pos) { return c == 0xFFFD && pos - start == 1; }
// Well-formed UTF-8 of at most `maxBytes` bytes, cut at a character boundary: malformed bytes replaced,
// "\r\n" and lone "\r" turned into "\n", a tab into a space (faces seldom draw tabs), other control
// characters dropped. `truncated` tells whether the text was cut.
std::string SanitizeUtf8(std::string_view text, size_t maxBytes, bool& truncated);

}  // namespace engine
