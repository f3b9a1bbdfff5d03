#pragma once
// Where the game keeps what it writes: resolved once at start-up and passed to whoever needs it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DataFolders {
  std::filesystem::path data;   // persistent: the preference store and anything else that must survive
  std::filesystem::path cache;  // downloads kept to save fetching them again: may be wiped at any time
  // The log: $XDG_STATE_HOME/<appName> when that is absolute, else ~/.local/state/<appName>; the data folder
  // itself with the override or without a home.
  std::filesystem::path state;

  // Looks up an environment variable; nullopt when unset.
  using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

  // `override` (the --data-dir option) when given, made absolute; else $XDG_DATA_HOME/<appName> when that is an
  // absolute path, else ~/.local/share/<appName>, else (no home at all) <temp dir>/<appName> with a warning.
  // The cache: "cache/" inside the override when given; else $XDG_CACHE_HOME/<appName> when absolute, else
  // ~/.cache/<appName>, else "cache/" inside the data folder. Creates nothing.
  static DataFolders Resolve(std::optional<std::filesystem::path> override, std::string_view appName);
  static DataFolders Resolve(std::optional<std::filesystem::path> override, std::string_view appName,
                             const EnvLookup& env);

  // Create the folder when missing; false (and an error in the log) when that fails.
  bool EnsureData() const;
  bool EnsureCache() const;
  bool EnsureState() const;
};

}  // namespace engine
