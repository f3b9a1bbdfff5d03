#pragma once
// Starts a program with an argument vector, never through a shell, so no text in the vector is ever parsed
// as a command. The first element is the program, looked up on PATH.
#include <string>
#include <vector>

namespace Vantora {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Runs `argv` to its end with stdin, stdout and stderr on /dev/null. Returns its exit status, or -1 when
  // it could not be started or did not exit normally.
  virtual int Run(const std::vector<std::string>& argv) = 0;
};

class SpawnProcessLauncher final : public ProcessLauncher {
 public:
  int Run(const std::vector<std::string>& argv) override;
  // Whether `program` is an executable file on PATH.
  static bool IsOnPath(const std::string& program);
};

}  // namespace Vantora
