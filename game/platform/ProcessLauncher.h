#pragma once
// Starts a program with an argument vector, never through a shell, so no text in the vector is ever parsed
// as a command. The first element is the program, looked up on PATH.
#include <cstddef>
#include <string>
#include <vector>

namespace Vantora {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Runs `argv` to its end with stdin, stdout and stderr on /dev/null. Returns its exit status, or -1 when
  // it could not be started or did not exit normally.
  virtual int Run(const std::vector<std::string>& argv) = 0;
  // As Run, with stdout read into `out` (at most `maxBytes`; the rest is read and dropped). The default
  // starts nothing and returns -1.
  virtual int RunForOutput(const std::vector<std::string>& argv, std::string& out, size_t maxBytes);
};

class SpawnProcessLauncher final : public ProcessLauncher {
 public:
  int Run(const std::vector<std::string>& argv) override;
  int RunForOutput(const std::vector<std::string>& argv, std::string& out, size_t maxBytes) override;
  // Whether `program` is an executable file on PATH.
  static bool IsOnPath(const std::string& program);
};

}  // namespace Vantora
