#pragma once
// The one way outside JSON text becomes a value: size and nesting limits first, then a parse that reports every
// failure (bad syntax, a number too large for a double such as 1e999, invalid UTF-8) as an error, never throws.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

struct JsonLimits {
  size_t maxBytes = size_t{16} << 20;
  int maxDepth = 128;  // arrays and objects inside each other
};

// The value, or nullopt with `error` set ("... at byte N").
std::optional<Json> ParseJsonText(std::string_view text, std::string& error, const JsonLimits& limits = {});

// Escapes control characters (and backslashes) of outside text so one log entry stays one line of plain text.
std::string EscapeForLog(std::string_view text);

}  // namespace engine
