#pragma once
// Byte-level text helpers shared by the preference store and the packaged resources.
#include <string>
#include <string_view>

namespace engine {

// `text` with every ill-formed UTF-8 sequence (stray continuation bytes, overlong forms, surrogates, code points
// past U+10FFFF, truncated sequences) replaced by one U+FFFD per maximal ill-formed subpart.
std::string ToValidUtf8(std::string_view text);

struct DecodedText {
  std::string utf8;
  bool malformed = false;  // UTF-16 input had a lone surrogate or an odd trailing byte (each became U+FFFD)
};

// Turns the bytes of a text file into UTF-8 according to its byte-order mark: a UTF-8 mark is dropped, UTF-16 LE
// or BE (mark FF FE / FE FF) is converted, and text without a mark is taken as UTF-8 and passed through.
DecodedText DecodeTextBytes(std::string_view bytes);

}  // namespace engine
