/*
 * Writes the bytes to a new file in the target's own folder, syncs it, and renames it over the
 * target. The order matters: a rename before the sync could leave the new name on incomplete data
 * after a crash. Any failure up to the rename skips the remaining steps and removes the temporary.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Reads errno, so call it before anything else can change it.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The rename is an entry in the folder, which needs its own sync to survive a power loss. This is
// best effort: the file is already in place, so a failure is not reported.
void SyncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  // Unique per process and call, so two writers of one file never share a temporary.
  static std::atomic<uint64_t> counter{0};
  const std::filesystem::path temp =
      path.string() + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  // O_EXCL refuses a name that already exists instead of overwriting that file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot create " + temp.string());
    return false;
  }
  size_t done = 0;
  bool ok = true;
  // A write may take only part of the bytes, so the loop goes on from `done`; an interrupted call
  // is simply repeated.
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Reason("write failed after " + std::to_string(done) + " bytes");
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (ok && ::fsync(fd) != 0) {
    error = Reason("flush to disk failed");
    ok = false;
  }
  // Closes in every case, but keeps the first error if an earlier step failed.
  if (::close(fd) != 0 && ok) {
    error = Reason("close failed");
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot rename over " + path.string());
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace engine
