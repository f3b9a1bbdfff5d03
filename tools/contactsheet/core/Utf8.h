#pragma once
// Code points of UTF-8 text from outside (file names), never failing.
#include <cstdint>
#include <string_view>
#include <vector>

namespace contactsheet {

// Malformed, overlong or surrogate sequences each give U+FFFD and decoding goes on at the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// The byte length of the first `count` code points as DecodeUtf8 counts them.
size_t Utf8PrefixBytes(std::string_view text, size_t count);

}  // namespace contactsheet
