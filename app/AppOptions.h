#pragma once
// The command line of the vantora executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantora_app {

struct AppOptions {
  enum class Command { Run, PrefsDump, Help };
  Command command = Command::Run;
  bool headless = false;
  bool demo = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<float> fixedStep;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshotDir;
  std::string lang;
  std::optional<uint32_t> seed;  // the shared random generator's seed; from the clock when absent
};

// `args` without the program name. nullopt with `error` set on a bad command line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();

}  // namespace vantora_app
