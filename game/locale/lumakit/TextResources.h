#pragma once
// Where the localisers read their packaged text resources ("Locale_en", ...). The default reads the packaged
// resources folder of the running game; tests and tools hand in their own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lumakit {

using TextResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

// Reads from engine::PackagedResources at its default root.
TextResourceLoader DefaultTextResources();

}  // namespace Lumakit
