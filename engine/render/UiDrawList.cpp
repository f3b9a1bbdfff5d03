/*
 * Collects geometry into shared buffers and cuts the index run into commands wherever the state
 * changes. SetState opens a command and Add lengthens the last one, so each command's indices are
 * contiguous and follow the order of the calls.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  holders_.clear();
}

void UiDrawList::SetState(const UiDrawState& state) {
  if (!commands_.empty()) {
    UiDrawCommand& last = commands_.back();
    if (last.state == state) return;
    // Nothing was drawn under the last state, so its command is reused rather than left empty.
    if (last.indexCount == 0) {
      last.state = state;
      return;
    }
  }
  commands_.push_back({state, static_cast<uint32_t>(indices_.size()), 0});
}

void UiDrawList::Add(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
  if (commands_.empty()) SetState({});
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  const size_t start = indices_.size();
  indices_.resize(start + indexCount);
  // With 4 vertices already stored, a quad's 0,1,2,0,2,3 becomes 4,5,6,4,6,7.
  for (size_t i = 0; i < indexCount; ++i) indices_[start + i] = base + indices[i];
  commands_.back().indexCount += static_cast<uint32_t>(indexCount);
}

void UiDrawList::AddQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
  const BatchVertex v[4] = {a, b, c, d};
  static constexpr uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  Add(v, 4, kQuad, 6);
}

}  // namespace engine
