#pragma once
// The bundle download cache: whole, verified bundle files kept by bundle name and 128-bit version.
//
//   <root>/<name>/<32 hex digits>              one file per cached version
//   <root>/<name>/.<32 hex digits>.<pid>.part  a version being written by process <pid>
//
// A version enters under a temporary name, is flushed to disk and renamed into place, so a crash or a full disk
// never leaves a file under a version's name that is not the whole bundle. The caller verifies the bytes first
// (BundleWebRequest does); Store only checks that their trailer names the version. Names from outside stay in
// their folder: only letters, digits, '_', '-' and '.' (not leading) are accepted.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentHash.h"

namespace engine {

class BundleCache {
 public:
  static constexpr size_t kMaxNameLength = 100;

  // An empty root gives a cache that holds nothing and stores nothing.
  explicit BundleCache(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  static bool IsValidName(std::string_view name);

  // The cached versions of `name`, oldest stored first (so the last is the newest); none for a bad name.
  std::vector<Hash128> GetCachedVersions(const std::string& name) const;
  bool IsVersionCached(const std::string& name, const Hash128& version) const;
  std::filesystem::path PathOf(const std::string& name, const Hash128& version) const;

  // False, with `error` set and nothing left behind, when the name is bad, the bytes are not that version, or
  // the disk refuses.
  bool Store(const std::string& name, const Hash128& version, const std::vector<uint8_t>& bytes, std::string& error);
  // Deletes every cached version of `name` but `keep`; answers how many went.
  size_t ClearOtherCachedVersions(const std::string& name, const Hash128& keep);
  bool Remove(const std::string& name, const Hash128& version);
  // Deletes temporary files of processes that are gone (a crash mid-write); answers how many.
  size_t RemoveStaleParts();

 private:
  std::filesystem::path root_;
};

}  // namespace engine
