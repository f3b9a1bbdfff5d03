#pragma once
// How a test starts a program of this build (the game, a content tool). In a cross build those programs are
// foreign to the machine running the tests, so they start through the emulator the build was configured with
// (VANTORA_TEST_EMULATOR, empty in a native build).
#include <sstream>
#include <string>
#include <vector>

namespace vantora_test {

// The emulator's words, none in a native build.
inline std::vector<std::string> EmulatorWords() {
  std::vector<std::string> words;
  std::istringstream in(VANTORA_TEST_EMULATOR);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Whether this test binary itself runs under the emulator (a cross build's tests).
inline bool UnderEmulation() { return !EmulatorWords().empty(); }

// A program under the build folder ("app/vantora") as the start of a shell command line.
inline std::string BuiltProgram(const std::string& pathInBuild) {
  std::string cmd;
  for (const std::string& w : EmulatorWords()) cmd += w + " ";
  return cmd + "'" + VANTORA_BINARY_DIR + "/" + pathInBuild + "'";
}

// The same as the words of an argv, for exec: the emulator's, then the program's path.
inline std::vector<std::string> BuiltProgramArgv(const std::string& pathInBuild) {
  std::vector<std::string> argv = EmulatorWords();
  argv.push_back(std::string(VANTORA_BINARY_DIR) + "/" + pathInBuild);
  return argv;
}

}  // namespace vantora_test
