#pragma once
// Who calls the frame: a loop of our own on the desktop, the browser's animation frame on the web. The frame
// returns nothing to go on, or the exit code to stop with; the loop then drops it (and whatever it holds).
#include <functional>
#include <optional>

namespace engine {

using FrameFunction = std::function<std::optional<int>()>;

// On the desktop: runs frames until one stops and returns its exit code. In the browser: hands the frame to
// the page and never returns (the page keeps running after main).
int RunFrameLoop(FrameFunction frame);

}  // namespace engine
