/*
 * Records in the bound vertex array how three shader inputs are read from interleaved BatchVertex
 * data, so both the array and the vertex buffer must be bound first.
 */
#include "engine/render/BatchVertexLayout.h"

#include "engine/render/GlApi.h"

#include <cstddef>

#include "engine/render/Renderer.h"

namespace engine {

void SetBatchVertexAttributes() {
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
}

}  // namespace engine
