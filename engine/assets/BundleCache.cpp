/*
 * Stores bundle files on disk and lists, finds and deletes them by name and version, keeping no
 * index in memory: each query reads the folders afresh. Store writes a hidden temporary file,
 * syncs it, stamps its time and renames it into place, and GetCachedVersions later sorts by that
 * time. The temporary name carries the writer's process id, which RemoveStaleParts reads back to
 * tell an abandoned write from a running one. The name layouts in Store and RemoveStaleParts must
 * therefore change together.
 */
#include "engine/assets/BundleCache.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/assets/BundleFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Call this right after the failing system call, before another one can change errno.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// A write may take only part of the bytes, so it loops from where it stopped. An interrupted call
// is retried; a result of zero counts as failure, or the loop could spin forever.
bool WriteAllAndSync(int fd, const std::vector<uint8_t>& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Errno("write failed after " + std::to_string(done) + " bytes");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = Errno("flush to disk failed");
    return false;
  }
  return true;
}

// A rename is sure to survive a power loss only once the folder itself is synced. This is best
// effort: by then the file is in place, so failures are ignored.
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

BundleCache::BundleCache(fs::path root) : root_(std::move(root)) {}

bool BundleCache::IsValidName(std::string_view name) {
  // Refusing a leading dot also shuts out "." and "..", and since '/' is not in the accepted set,
  // root_ / name is always a direct child of the root.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

fs::path BundleCache::PathOf(const std::string& name, const Hash128& version) const {
  return root_ / name / version.ToHex();
}

std::vector<Hash128> BundleCache::GetCachedVersions(const std::string& name) const {
  std::vector<std::pair<fs::file_time_type, Hash128>> found;
  if (root_.empty() || !IsValidName(name)) return {};
  std::error_code ec;
  for (fs::directory_iterator it(root_ / name, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const auto version = Hash128::FromHex(file);
    // The name must come back unchanged from parsing and printing, so another spelling of the same
    // hash is skipped; PathOf would not lead to such a file.
    if (!version || version->ToHex() != file || !it->is_regular_file(ec)) continue;
    found.emplace_back(it->last_write_time(ec), *version);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // Equal times fall back to the hex text, so the order does not depend on how the folder is
    // listed.
    return a.second.ToHex() < b.second.ToHex();
  });
  std::vector<Hash128> versions;
  for (const auto& [time, version] : found) versions.push_back(version);
  return versions;
}

bool BundleCache::IsVersionCached(const std::string& name, const Hash128& version) const {
  if (root_.empty() || !IsValidName(name)) return false;
  std::error_code ec;
  // Only the file's presence is checked; its content is not read.
  return fs::is_regular_file(PathOf(name, version), ec);
}

bool BundleCache::Store(const std::string& name, const Hash128& version, const std::vector<uint8_t>& bytes,
                        std::string& error) {
  if (root_.empty()) {
    error = "there is no cache folder";
    return false;
  }
  if (!IsValidName(name)) {
    error = "\"" + name + "\" is not a bundle name the cache accepts";
    return false;
  }
  const auto trailer = BundleFile::VersionOf(bytes);
  if (!trailer || !(*trailer == version)) {
    error = "the bytes are not version " + version.ToHex();
    return false;
  }
  const fs::path dir = root_ / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // Later than anything already cached, so the version list keeps the order of storing.
  fs::file_time_type stamp = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code tec;
    const auto t = it->last_write_time(tec);
    // If the clock was set back to 12:00 and the newest file is stamped 12:05, the new one gets
    // 12:05 plus a microsecond. Each entry has its own error code, so one unreadable time does not
    // end the scan.
    if (!tec && t >= stamp) stamp = t + std::chrono::microseconds(1);
  }
  // The temporary file sits in the target folder because rename works only within one filesystem.
  // The process id keeps two processes storing the same version out of each other's file.
  const fs::path part = dir / ("." + version.ToHex() + "." + std::to_string(::getpid()) + ".part");
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Errno("cannot create " + part.string());
    return false;
  }
  const bool written = WriteAllAndSync(fd, bytes, error);
  ::close(fd);
  const fs::path final = PathOf(name, version);
  if (written) {
    // The time is set before the rename, so the file never appears under its final name with a
    // stamp that is out of order.
    fs::last_write_time(part, stamp, ec);
    if (::rename(part.c_str(), final.c_str()) == 0) {
      SyncFolder(dir);
      return true;
    }
    error = Errno("cannot rename into " + final.string());
  }
  fs::remove(part, ec);
  return false;
}

size_t BundleCache::ClearOtherCachedVersions(const std::string& name, const Hash128& keep) {
  size_t removed = 0;
  // The list is a finished copy, so deleting files does not disturb the loop.
  for (const Hash128& v : GetCachedVersions(name)) {
    if (!(v == keep) && Remove(name, v)) ++removed;
  }
  return removed;
}

bool BundleCache::Remove(const std::string& name, const Hash128& version) {
  if (root_.empty() || !IsValidName(name)) return false;
  std::error_code ec;
  return fs::remove(PathOf(name, version), ec);
}

size_t BundleCache::RemoveStaleParts() {
  size_t removed = 0;
  if (root_.empty()) return 0;
  std::error_code ec;
  for (fs::directory_iterator dirs(root_, ec), end; !ec && dirs != end; dirs.increment(ec)) {
    std::error_code dec;
    if (!dirs->is_directory(dec)) continue;
    for (fs::directory_iterator it(dirs->path(), dec); !dec && it != end; it.increment(dec)) {
      const std::string file = it->path().filename().string();
      // A dot, 32 hex digits and a dot make 34 characters and ".part" makes 5, so with at least
      // one digit of process id the shortest name is 40. The id starts at index 34.
      if (file.size() < 40 || file.front() != '.' || file.substr(file.size() - 5) != ".part") continue;
      const std::string pidText = file.substr(34, file.size() - 34 - 5);
      char* stop = nullptr;
      const long pid = std::strtol(pidText.c_str(), &stop, 10);
      // Signal 0 sends nothing and only tests whether the process exists; EPERM means it does but
      // belongs to another user. This process counts as alive, so its own running writes are kept.
      // An id that is not a positive number counts as gone.
      const bool alive = stop && *stop == '\0' && pid > 0 &&
                         (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
      std::error_code rec;
      if (!alive && fs::remove(it->path(), rec)) ++removed;
    }
  }
  return removed;
}

}  // namespace engine
