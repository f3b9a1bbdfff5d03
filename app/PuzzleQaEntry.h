#pragma once
// `vantora --puzzle <packUID>/<puzzleUID> [--difficulty N] [the usual run options]`: straight into one puzzle of
// the packaged content, for players and QA. The scene has the orthographic puzzle camera, the backdrop and the
// sound manager; the puzzle comes from its pack's packaged bundle and is created by PuzzleFactory.
// The in-puzzle screen lies over it (back button, turn invitation, the hint button with the house video behind
// it, as --ad-fill and the ad settings say), and the result panel follows a solve; leaving plays the puzzle
// again. Both solve events are logged. Scripts may use the step "solvePuzzle".
#include <optional>

#include "app/AppOptions.h"

namespace vantora_app {

// nullopt when the command line has no --puzzle (the caller runs as usual); otherwise the process exit code.
std::optional<int> RunPuzzleQaEntry(const AppOptions& options);

}  // namespace vantora_app
