#pragma once
// Keeps the desktop GL library loaded when the context is not a GLX one (headless, Wayland). The GL loader asks,
// at the first call of every GL function, whether the current context is a GLX one, and without that library
// in the process it searches the disk for it again each time: about 400 failed library searches in the first
// frames, 20 ms of the first one on a loaded machine. Once loaded, the answer is a function call. Does nothing
// where the library is missing, or off Linux.
namespace engine {

void PreloadGlxDispatch();

}  // namespace engine
