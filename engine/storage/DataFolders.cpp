/*
 * Works out the data, cache and state folders from an override or from the environment, without
 * touching the disk until an Ensure method is called. Each folder has its own chain of fallbacks,
 * and the data folder is settled first because the other two may fall back to it. Lookups go
 * through a function, so Resolve can run against any set of variables; the shorter overload
 * supplies the process's own.
 */
#include "engine/storage/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> ProcessEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v) return std::string(v);
  // A service started without HOME still has an entry in the password database.
  if (name == "HOME") {
    // getpwuid_r puts the strings that pw points to in this buffer, so the home path is copied out
    // before it goes.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
      return std::string(found->pw_dir);
    }
  }
  return std::nullopt;
}

bool Ensure(const fs::path& dir, std::string_view what) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // is_directory resets ec, so when it finds something other than a folder the error is empty and
  // the message below says that a file is in the way.
  if (!ec && fs::is_directory(dir, ec)) return true;
  Log::Error("Could not create the " + std::string(what) + " folder " + dir.string() + ": " +
             (ec ? ec.message() : std::string("a file is in the way")));
  return false;
}

fs::path Tidy(fs::path p) {
  p = p.lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();  // "a/b/" -> "a/b"
  return p;
}

fs::path StateFolder(bool overridden, const fs::path& data, std::string_view appName,
                     const DataFolders::EnvLookup& env) {
  // An override keeps everything together, so the environment is not asked at all.
  if (overridden) return data;
  if (auto xdg = env("XDG_STATE_HOME"); xdg && fs::path(*xdg).is_absolute()) return Tidy(fs::path(*xdg) / appName);
  if (auto home = env("HOME"); home && fs::path(*home).is_absolute())
    return Tidy(fs::path(*home) / ".local" / "state" / appName);
  return data;
}

}  // namespace

DataFolders DataFolders::Resolve(std::optional<fs::path> override, std::string_view appName) {
  return Resolve(std::move(override), appName, ProcessEnv);
}

DataFolders DataFolders::Resolve(std::optional<fs::path> override, std::string_view appName, const EnvLookup& env) {
  fs::path data;
  std::optional<fs::path> cache;
  // An empty override counts as none. With "saves" given in /home/u, data and state become
  // /home/u/saves and the cache /home/u/saves/cache.
  if (override && !override->empty()) {
    std::error_code ec;
    data = fs::absolute(*override, ec);
    // Without a usable working folder the path is kept as it was given.
    if (ec) data = *override;
  } else if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    // Relative values are to be ignored, so a stray "." can't scatter saves over working folders.
    data = fs::path(*xdg) / appName;
  } else if (auto home = env("HOME"); home && fs::path(*home).is_absolute()) {
    data = fs::path(*home) / ".local" / "share" / appName;
  } else {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    data = tmp / appName;
    Log::Warning("No home folder found; keeping data in " + data.string());
  }
  const bool overridden = override && !override->empty();
  if (!overridden) {
    // Chosen separately from the data folder: XDG_CACHE_HOME can apply even when data went to the
    // temporary folder.
    if (auto xdg = env("XDG_CACHE_HOME"); xdg && fs::path(*xdg).is_absolute()) {
      cache = fs::path(*xdg) / appName;
    } else if (auto home = env("HOME"); home && fs::path(*home).is_absolute()) {
      cache = fs::path(*home) / ".cache" / appName;
    }
  }
  // Tidied before the cache and state folders are derived from it, so they inherit the clean form.
  data = Tidy(data);
  return DataFolders{data, cache ? Tidy(*cache) : data / "cache", StateFolder(overridden, data, appName, env)};
}

bool DataFolders::EnsureData() const { return Ensure(data, "data"); }

bool DataFolders::EnsureCache() const { return Ensure(cache, "cache"); }

bool DataFolders::EnsureState() const { return Ensure(state, "state"); }

}  // namespace engine
