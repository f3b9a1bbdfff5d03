#pragma once
// The tools' command lines: one CLI11 app per tool, with the same --help, --version, errors and exit codes.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace tools_cli {

// Gives `app` the shared -h/--help and a --version that prints "<app name> <project version>".
void Prepare(CLI::App& app);

// Parses the command line. nullopt when the tool should go on; otherwise the exit code to return at once:
// 0 after --help (on stdout) or --version, 2 after a usage error (said on stderr with a pointer to --help).
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// Says `message` on stderr as a usage error of `app` and returns 2.
int UsageError(const CLI::App& app, const std::string& message);

}  // namespace tools_cli
