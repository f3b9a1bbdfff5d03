#pragma once
// Read-only resources shipped with the game, looked up by name under one root folder. A name is a relative path
// with '/' separators and usually no extension: "Configs/GeneralSettings" finds the first existing regular file
// of "Configs/GeneralSettings", then with ".json", ".txt", ".xml" and ".bytes" appended.
//
// A name that could leave the root (a ".." part, an absolute path, a backslash, a NUL, or empty) is refused with a
// warning and treated as missing. A missing resource is nullopt without any log line: the caller knows what the
// resource was for and says so.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PackagedResources {
 public:
  // Larger resources are refused (logged): nothing we package comes near it.
  static constexpr size_t kMaxResourceBytes = size_t{64} << 20;
  explicit PackagedResources(std::filesystem::path root);

  // RootFor the running executable; relative "Resources" if the executable can't be found.
  static std::filesystem::path DefaultRoot();
  // "Resources" next to `executable` when that folder exists (a build tree), else the installed
  // "<prefix>/<data dir>/<executable's name>/Resources" when that exists, else the first.
  static std::filesystem::path RootFor(const std::filesystem::path& executable);

  const std::filesystem::path& Root() const { return root_; }

  // The text as UTF-8: a UTF-8 byte-order mark is stripped, UTF-16 (LE or BE, by its mark) is converted.
  std::optional<std::string> LoadText(std::string_view name) const;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // The file `name` resolves to, if any.
  std::optional<std::filesystem::path> Find(std::string_view name) const;

  // Whether `name` stays inside the root (see above); no logging.
  static bool IsSafeName(std::string_view name);

 private:
  std::optional<std::string> ReadFile(std::string_view name) const;

  std::filesystem::path root_;
};

}  // namespace engine
