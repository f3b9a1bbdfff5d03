/*
 * Guards JSON parsing with a size check and a linear nesting scan, then converts parser exceptions
 * into error text. A separate helper makes text printable for logs.
 */
#include "engine/core/JsonText.h"

#include <cstdio>
#include <exception>

namespace engine {

namespace {

// Depth of the deepest nesting, counted outside strings; stops early once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string and brackets after it stay
        // uncounted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      // May go negative on unbalanced text; the parser judges syntax, this scan only measures
      // depth. For [[1],{}] the result is 2.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    error = "text of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
            std::to_string(limits.maxBytes);
    return std::nullopt;
  }
  // The scan stops at limit + 1, which is enough to fail this test.
  if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
    error = "nested more than " + std::to_string(limits.maxDepth) + " levels deep";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and match the control range
    // below; unsigned, they pass through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // Byte 0x1B becomes the four characters \x1B, which fit the buffer with the terminator.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace engine
