#pragma once
// The user's pictures folder on the desktop: XDG_PICTURES_DIR from the user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantora {

struct PicturesFolder {
  using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

  // The user-dirs file is read up to this size; a longer one counts as unreadable.
  static constexpr size_t MAX_USER_DIRS_BYTES = 64 * 1024;

  // Empty when there is no home folder at all. Reads the file but creates nothing. A value that is not
  // "$HOME/..." or an absolute path, or names the home folder itself, is ignored.
  static std::filesystem::path Resolve(const EnvLookup& env);
  static std::filesystem::path Resolve();
  // The value of XDG_PICTURES_DIR in a user-dirs text, made absolute with `home`; nullopt when absent or
  // unusable.
  static std::optional<std::filesystem::path> ParseUserDirs(std::string_view text, const std::filesystem::path& home);
};

}  // namespace Vantora
