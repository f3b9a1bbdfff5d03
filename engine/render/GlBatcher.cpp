/*
 * Turns batches into GL draw calls. Between BeginCamera, which sets the viewport, scissor and
 * clear, and EndCamera, which resets state, each Draw finds the shader's cached program, builds
 * indices, streams vertices into its slot and draws. Whether the shader uses UVs picks the vertex
 * format and with it the vertex array; topology and the batch's sequential flag decide whether
 * indices are needed. Programs and slots are made on first use and stay until ReleaseGl, while the
 * staging vectors are reused from draw to draw.
 */
#include "engine/render/GlBatcher.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstring>

#include "engine/render/BatchVertexLayout.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Both vertex arrays read the same vbo and ibo, one with the BatchVertex stride and one with the
// CompactVertex stride, so a slot can serve either format from one draw to the next.
struct GlBatcher::Slot {
  GLuint vao = 0, compactVao = 0, vbo = 0, ibo = 0;
  size_t capacity = 0;  // bytes of the vertex buffer's storage
};

namespace {

void ApplyState(const Shader& s) {
  if (s.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (s.blend == BlendMode::Alpha) {
      // Alpha gets its own factors so that blending keeps an opaque target opaque: source alpha
      // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
  }
  if (s.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
}

}  // namespace

GlBatcher::GlBatcher() : white_(std::make_shared<Texture2D>(1, 1, Color32{})) {}

// Defined here because the unique_ptr members need Slot and GlProgram to be complete types. Slots
// hold bare GL names, so their GL objects are deleted only through ReleaseGl.
GlBatcher::~GlBatcher() = default;

void GlBatcher::ReleaseGl() {
  for (auto& [shader, p] : programs_)
    if (p->id) glDeleteProgram(p->id);
  programs_.clear();
  for (auto& s : slots_) {
    glDeleteVertexArrays(1, &s->vao);
    glDeleteVertexArrays(1, &s->compactVao);
    glDeleteBuffers(1, &s->vbo);
    glDeleteBuffers(1, &s->ibo);
  }
  slots_.clear();
}

GlProgram* GlBatcher::ProgramFor(const Shader& shader) {
  auto it = programs_.find(&shader);
  if (it != programs_.end()) return it->second.get();
  // A program that failed to build is cached too, so a broken shader is compiled and logged once,
  // not on every draw.
  return programs_.emplace(&shader, GlProgram::Build(shader)).first->second.get();
}

void GlBatcher::BeginCamera(const glm::ivec4& viewport, int targetWidth, int targetHeight,
                            const std::optional<glm::ivec4>& area, CameraClearFlags clear, const Color& background) {
  const GLint x = viewport.x, y = viewport.y;
  const GLsizei w = viewport.z, h = viewport.w;
  glViewport(x, y, w, h);
  // A scissor only for partial viewports: full-target clears stay on the driver's fast path.
  if (area) {
    const glm::ivec4& a = *area;
    // The overlap of viewport and area: viewport 0, 0, 100, 100 with area 80, 50, 60, 20 gives x
    // 80 to 100 and y 50 to 70, a 20 x 20 scissor. Without overlap a difference can turn negative,
    // which glScissor rejects, hence the clamp to 0.
    const GLint x0 = std::max(x, a.x), y0 = std::max(y, a.y);
    const GLint x1 = std::min(x + w, a.x + a.z), y1 = std::min(y + h, a.y + a.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  } else if (x == 0 && y == 0 && w == targetWidth && h == targetHeight) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
  }
  // glClear obeys the depth mask, and the last batch drawn may have turned it off.
  glDepthMask(GL_TRUE);
  if (clear == CameraClearFlags::SolidColor) {
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (clear == CameraClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_CULL_FACE);
}

void GlBatcher::EndCamera() {
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlBatcher::ClearToBlack() {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBatcher::SetViewport(int width, int height) { glViewport(0, 0, width, height); }

GlBatcher::Slot& GlBatcher::SlotAt(size_t index) {
  // Slots are made in order up to the index; holding them by pointer keeps returned references
  // valid when the vector grows.
  while (slots_.size() <= index) {
    auto s = std::make_unique<Slot>();
    glGenVertexArrays(1, &s->vao);
    glGenBuffers(1, &s->vbo);
    glGenBuffers(1, &s->ibo);
    glBindVertexArray(s->vao);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    // The element buffer binding is stored in the bound vertex array, and each attribute pointer
    // captures the array buffer bound at that moment, so the vertex array has to be bound before
    // either.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
    SetBatchVertexAttributes();
    glGenVertexArrays(1, &s->compactVao);
    glBindVertexArray(s->compactVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
    const GLsizei compactStride = sizeof(CompactVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, compactStride,
                          reinterpret_cast<void*>(offsetof(CompactVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, compactStride,
                          reinterpret_cast<void*>(offsetof(CompactVertex, color)));
    slots_.push_back(std::move(s));
  }
  return *slots_[index];
}

void GlBatcher::Draw(const Batch& batch, const PackedVertices& packed, const Mat4& viewProj, float time,
                     size_t slotIndex, RenderStats& stats) {
  const Shader& shader = batch.material->ShaderToDraw();
  GlProgram* program = ProgramFor(shader);
  if (!program->ok) return;

  indexStage_.clear();
  const bool compact = !shader.usesUV;
  const bool lines = shader.topology == Topology::Lines;
  // Triangle soups (every piece mesh) draw without an index buffer.
  const bool sequential = !lines && batch.sequential;
  const size_t vertexCount = batch.vertexCount;
  if (!sequential) {
    // Indices count from each item's own first vertex, so base shifts them to the batch's buffer:
    // after an item of 4 vertices, index 2 of the next becomes 6. The write below must lay the
    // items out in the same order.
    uint32_t base = 0;
    for (const BatchItem& item : batch.items) {
      if (!item.geometry && !item.indices) {
        // A run of triangle soups: its own vertices in order.
        if (lines) {
          for (uint32_t i = 0; i + 2 < item.count; i += 3) {
            const uint32_t a = base + i, b = a + 1, c = a + 2;
            // Each triangle becomes its three edges: 0, 1, 2 gives 0-1, 1-2, 2-0.
            indexStage_.insert(indexStage_.end(), {a, b, b, c, c, a});
          }
        } else {
          for (uint32_t i = 0; i < item.count; ++i) indexStage_.push_back(base + i);
        }
        base += item.count;
        continue;
      }
      const std::vector<uint32_t>& indices = item.geometry ? item.geometry->indices : *item.indices;
      if (lines) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
          const uint32_t a = base + indices[i], b = base + indices[i + 1], c = base + indices[i + 2];
          indexStage_.insert(indexStage_.end(), {a, b, b, c, c, a});
        }
      } else {
        const size_t start = indexStage_.size();
        indexStage_.resize(start + indices.size());
        uint32_t* dst = indexStage_.data() + start;
        for (size_t i = 0; i < indices.size(); ++i) dst[i] = base + indices[i];
      }
      base += static_cast<uint32_t>(item.geometry ? item.geometry->vertices.size() : item.count);
    }
  }
  // Nothing to draw; mapping a zero-length range would also be a GL error.
  if (sequential ? vertexCount == 0 : indexStage_.empty()) return;

  Slot& slot = SlotAt(slotIndex);
  glBindVertexArray(compact ? slot.compactVao : slot.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
  // The vertices go once, straight from each renderer's geometry into the buffer's own storage: mapped with
  // the old contents given up (the driver orphans it if the GPU still reads it), and grown only when short.
  const size_t bytes = vertexCount * (compact ? sizeof(CompactVertex) : sizeof(BatchVertex));
  if (slot.capacity < bytes) {
    // Grows by at least half: a capacity of 1000 bytes asked for 1100 becomes 1500, so slowly
    // growing batches do not reallocate on each draw.
    slot.capacity = std::max(bytes, slot.capacity + slot.capacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
  }
  // Its cursors are local, so it can run a second time into the staging copy if unmapping fails.
  auto write = [&](void* into) {
    if (compact) {
      CompactVertex* dst = static_cast<CompactVertex*>(into);
      // Packed spans next to each other in the packed array go in one copy.
      const CompactVertex* run = nullptr;
      size_t runLength = 0;
      auto flush = [&] {
        if (runLength) std::memcpy(static_cast<void*>(dst), run, runLength * sizeof(CompactVertex));
        dst += runLength;
        runLength = 0;
      };
      for (const BatchItem& item : batch.items) {
        if (item.geometry) {
          flush();
          for (const BatchVertex& v : item.geometry->vertices) *dst++ = {v.position, v.color};
          continue;
        }
        const CompactVertex* from = packed.vertices + item.first;
        // Spans 0 to 5 and 6 to 8 join into one copy of 9 vertices.
        if (runLength && from == run + runLength) {
          runLength += item.count;
        } else {
          flush();
          run = from;
          runLength = item.count;
        }
      }
      flush();
    } else {
      BatchVertex* dst = static_cast<BatchVertex*>(into);
      for (const BatchItem& item : batch.items) {
        if (item.geometry) {
          dst = std::copy(item.geometry->vertices.begin(), item.geometry->vertices.end(), dst);
          continue;
        }
        for (uint32_t i = item.first; i < item.first + item.count; ++i)
          *dst++ = {packed.vertices[i].position, packed.vertices[i].color, packed.uvs[i]};
      }
    }
  };
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  bool uploaded = false;
  if (mapped) {
    write(mapped);
    uploaded = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
  }
  if (!uploaded) {
    // A driver that cannot map (or lost the mapping): one staged copy instead.
    stage_.resize(bytes);
    write(stage_.data());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stage_.data());
  }
  if (!sequential) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexStage_.size() * sizeof(uint32_t)),
                 indexStage_.data(), GL_STREAM_DRAW);
  }
  stats.verticesUploaded += static_cast<int64_t>(vertexCount);

  glUseProgram(program->id);
  ApplyState(shader);
  program->SetValues(viewProj, time, *batch.material);
  GLint unit = 0;
  for (const auto& [name, loc] : program->samplers) {
    std::shared_ptr<Texture2D> tex = batch.material->GetTexture(name);
    // Units follow the order of the sampler list; a sampler without a texture gets the white
    // texel, which leaves a colour multiplied by it unchanged.
    glActiveTexture(GL_TEXTURE0 + unit);
    (tex ? tex : white_)->Bind();
    glUniform1i(loc, unit);
    ++unit;
  }
  glActiveTexture(GL_TEXTURE0);
  if (sequential) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
  } else {
    // With an element buffer bound, the null pointer means byte offset 0 in it.
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(indexStage_.size()), GL_UNSIGNED_INT, nullptr);
  }
  ++stats.drawCalls;
}

}  // namespace engine
