#pragma once
// UTF-8 reading for the text layout: outside text may hold any bytes, so malformed sequences become U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Decodes the character at `pos`, advancing `pos` past it (one byte for a malformed sequence, which reads
// as U+FFFD; overlong forms, surrogates and values past U+10FFFF are malformed).
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);
// Well-formed UTF-8 of at most `maxBytes` bytes, cut at a character boundary: malformed bytes replaced,
// "\r\n" and lone "\r" turned into "\n", a tab into a space (faces seldom draw tabs), other control
// characters dropped. `truncated` tells whether the text was cut.
std::string SanitizeUtf8(std::string_view text, size_t maxBytes, bool& truncated);

}  // namespace engine
