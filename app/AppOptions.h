#pragma once
// The command line of the vantora executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantora_app {

struct AppOptions {
  enum class Command { Run, PrefsDump, Notifications, Import, Help, Version };
  Command command = Command::Run;
  bool headless = false;
  bool demo = false;
  bool uiShowcase = false;
  bool drawEveryFrame = false;  // a window draws every frame, changed or not
  std::optional<std::pair<int, int>> windowSize;
  std::optional<std::filesystem::path> dataDir;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<float> fixedStep;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshotDir;
  std::string lang;
  bool reducedMotion = false;  // --reduced-motion: calmer screens for this run
  // Services: the analytics collector's address, and how the house video ad behaves.
  std::optional<std::string> collectorUrl;
  std::optional<std::string> adFill;  // "always", "fail" or "never"
  std::optional<float> adLoadSeconds;
  std::string safeArea;                                // --safe-area insets, checked by the parser
  std::optional<std::string> contentServer;            // base address, "http://host:port"
  std::optional<std::filesystem::path> chosenPicture;  // headless: what the file chooser answers
  // Straight into one puzzle (app/PuzzleQaEntry.h reads and checks these).
  std::optional<std::string> puzzle;
  std::optional<std::string> difficulty;
  std::optional<uint32_t> seed;                    // the shared random generator's seed; from the clock when absent
  std::vector<std::filesystem::path> importFiles;  // `import FILE...`
};

// `args` without the program name. nullopt with `error` set on a bad command line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();
// "vantora <project version>".
std::string AppVersion();

}  // namespace vantora_app
