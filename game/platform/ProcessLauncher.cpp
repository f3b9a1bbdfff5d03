/*
 * Runs programs through posix_spawnp, waits for them and returns their exit status, capturing
 * standard output on request. Both runners build a null-terminated argument array, describe the
 * child's descriptors with FileActions, spawn, and collect the child with waitpid so that no
 * zombie stays behind. RunForOutput also drains a pipe before it waits. IsOnPath only searches the
 * folders of PATH and starts nothing.
 */
#include "game/platform/ProcessLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log/Log.h"

// POSIX leaves this declaration to the program; passing it on gives the child the game's own
// environment.
extern char** environ;

namespace Vantora {

namespace {

// Owns the list of descriptor changes carried out in the child before the program starts, so the
// game's own descriptors stay as they are. When init failed, `ok_` keeps anything from being added
// or destroyed.
class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  bool Quiet() {
    return ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
  }
  // stdout onto the pipe's writing end, everything else quiet.
  bool OutputTo(int pipeRead, int pipeWrite) {
    // The actions run in the order added, so the writing end is copied to 1 before it is closed.
    return ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions_, pipeWrite, 1) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addclose(&actions_, pipeRead) == 0 &&
           posix_spawn_file_actions_addclose(&actions_, pipeWrite) == 0;
  }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

}  // namespace

int SpawnProcessLauncher::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  // posix_spawnp wants pointers to non-const text, so they point into this copy, which must stay
  // unchanged until the spawn returns.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  args.reserve(copy.size() + 1);
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  FileActions actions;
  if (!actions.Quiet()) return -1;
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(), environ);
  // The error number is the return value itself, not errno.
  if (rc != 0) {
    engine::Log::Warning("Process: could not start " + argv[0] + ": " + std::strerror(rc));
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A program ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ProcessLauncher::RunForOutput(const std::vector<std::string>&, std::string&, size_t) { return -1; }

int SpawnProcessLauncher::RunForOutput(const std::vector<std::string>& argv, std::string& out, size_t maxBytes) {
  out.clear();
  if (argv.empty()) return -1;
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  args.reserve(copy.size() + 1);
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps both ends out of programs started meanwhile by other threads; a stray
  // writing end would delay the end of the output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  FileActions actions;
  pid_t pid = 0;
  const int rc = actions.OutputTo(fds[0], fds[1])
                     ? posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(), environ)
                     : EINVAL;
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    engine::Log::Warning("Process: could not start " + argv[0] + ": " + std::strerror(rc));
    return -1;
  }
  char buffer[4096];
  // Reads until 0, which comes once no writing end is open; that is why ours is closed right after
  // the spawn. Waiting for the child first could hang, as it may block on a full pipe.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // With maxBytes 5000, a first read of 4096 is kept whole, a second gives 904 and later ones
    // nothing. The inner min keeps the unsigned subtraction from wrapping.
    out.append(buffer, std::min(static_cast<size_t>(n), maxBytes - std::min(maxBytes, out.size())));
  }
  ::close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SpawnProcessLauncher::IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // A name with a slash is refused, since exec would not look it up on PATH.
  if (!path || program.empty() || program.find('/') != std::string::npos) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // "/usr/bin:/bin" gives "/usr/bin", then "/bin"; with no colon left the rest becomes empty and
    // the loop ends.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    const std::string candidate = std::string(dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace Vantora
