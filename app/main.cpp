/*
 * Turns the command line into one action and returns its result as the exit status. Options that
 * don't parse print the error and usage to stderr and give 2. Help, version, preference and
 * notification commands finish inside the switch, while Run goes on below it.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/PuzzleQaEntry.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = vantora_app::ParseAppOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "vantora: %s\n%s", error.c_str(), vantora_app::AppUsage().c_str());
    return 2;
  }
  switch (options->command) {
    case vantora_app::AppOptions::Command::Help:
      std::fputs(vantora_app::AppUsage().c_str(), stdout);
      return 0;
    case vantora_app::AppOptions::Command::Version:
      std::printf("%s\n", vantora_app::AppVersion().c_str());
      return 0;
    case vantora_app::AppOptions::Command::PrefsDump:
      return vantora_app::DumpPrefs(*options, std::cout);
    case vantora_app::AppOptions::Command::Notifications:
      return vantora_app::PrintNotifications(*options, std::cout);
    case vantora_app::AppOptions::Command::Run:
      break;
  }
  // Any returned code, even 0, ends the process here; nullopt goes on to the game.
  if (const auto code = vantora_app::RunPuzzleQaEntry(*options)) return *code;
  return vantora_app::RunGame(*options);
}
