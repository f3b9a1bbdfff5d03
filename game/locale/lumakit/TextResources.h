#pragma once
// Where the localisers read their packaged text resources ("Locale_en", ...). The default reads the packaged
// resources the app gave the world; tests and tools hand in their own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace Lumakit {

using TextResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

// The packaged resources of `world`'s game context; those at the default root when there is no world.
TextResourceLoader DefaultTextResources(engine::World* world);

}  // namespace Lumakit
