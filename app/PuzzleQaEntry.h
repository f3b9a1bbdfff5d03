#pragma once
// `vantora --puzzle <packUID>/<puzzleUID> [--difficulty N] [the usual run options]`: straight into one puzzle of
// the packaged content, for players and QA. The scene has the orthographic puzzle camera, the backdrop and the
// sound manager; the puzzle comes from its pack's packaged bundle and is created by Game.LoadAndCreatePuzzle. Solving it logs both solve events and keeps the solved picture
// on screen. Scripts may use the step "solvePuzzle".
#include <optional>
#include <string>
#include <vector>

namespace vantora_app {

// nullopt when `args` has no --puzzle (the caller runs as usual); otherwise the process exit code.
std::optional<int> RunPuzzleQaEntry(const std::vector<std::string>& args);

}  // namespace vantora_app
