/*
 * Runs a program to completion with its standard streams on /dev/null, and looks programs up on
 * PATH. Run copies the arguments, prepares the redirections in FileActions, spawns, and then
 * blocks the calling thread until the child ends. IsOnPath is a separate check that starts
 * nothing.
 */
#include "game/platform/ProcessLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log/Log.h"

extern char** environ;

namespace Vantora {

namespace {

class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  // A copy would lead to the same actions being destroyed twice.
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  // Records opens that take place in the child, so the parent's own streams are untouched.
  bool Quiet() {
    return ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
  }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

}  // namespace

int SpawnProcessLauncher::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  // The spawn call takes non-const char pointers, so args points into this copy, which must stay
  // alive and unchanged until the spawn returns.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  args.reserve(copy.size() + 1);
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  FileActions actions;
  if (!actions.Quiet()) return -1;
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself, so the message uses rc and not errno.
  if (rc != 0) {
    engine::Log::Warning("Process: could not start " + argv[0] + ": " + std::strerror(rc));
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait; giving up on EINTR would leave the child unreaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // An exit with status 3 gives 3; a child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SpawnProcessLauncher::IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // An empty PATH entry conventionally means the current directory; it is skipped here.
    if (dir.empty()) continue;
    const std::string candidate = std::string(dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace Vantora
