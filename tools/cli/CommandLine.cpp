/*
 * Prepare must run before Parse, which turns CLI11's exceptions into an exit code or nullopt.
 */
#include "tools/cli/CommandLine.h"

#include <iostream>

#ifndef VANTORA_VERSION
#error "VANTORA_VERSION comes from the project's version"
#endif

namespace tools_cli {

void Prepare(CLI::App& app) {
  app.set_version_flag("--version", app.get_name() + " " + VANTORA_VERSION, "print the version and exit");
  app.set_help_flag("-h,--help", "print this help and exit");
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
  try {
    // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
    // come first; otherwise --help would end as a usage error with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(app, e.what());
  }
  return std::nullopt;
}

int UsageError(const CLI::App& app, const std::string& message) {
  std::cerr << app.get_name() << ": " << message << "\nRun with --help for more information.\n";
  return 2;
}

}  // namespace tools_cli
