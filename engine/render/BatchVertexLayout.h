#pragma once
// How a BatchVertex buffer feeds the shaders: position at 0, colour at 1, uv at 2.

namespace engine {

// Describes the bound array buffer's BatchVertex layout to the bound vertex array.
void SetBatchVertexAttributes();

}  // namespace engine
