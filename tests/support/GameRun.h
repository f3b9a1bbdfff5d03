#pragma once
// Starting the built game as a separate process, as a player's shell would: no display (so it takes the
// headless path), a home folder of the test's own, its output collected from files.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/BuiltProgram.h"

namespace vantora_test {

struct GameRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string SlurpFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `vantora ARGS` with `dir`/home as its home; stdout and stderr go through `dir`/out.txt and err.txt.
inline GameRunResult RunGame(const std::filesystem::path& dir, const std::string& args) {
  const std::string cmd =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME "
      "-u XDG_CACHE_HOME SDL_VIDEODRIVER=offscreen HOME=" +
      (dir / "home").string() + " " + BuiltProgram("app/vantora") + " " + args + " >" + (dir / "out.txt").string() +
      " 2>" + (dir / "err.txt").string();
  const int status = std::system(cmd.c_str());
  GameRunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = SlurpFile(dir / "out.txt");
  r.err = SlurpFile(dir / "err.txt");
  return r;
}

}  // namespace vantora_test
