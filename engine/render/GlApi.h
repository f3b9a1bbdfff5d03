#pragma once
// The GL ES 3 entry points: the desktop's loader, or the browser's WebGL 2 binding of the compiler.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
