#pragma once
// A shader compiled and linked for the current GL context, with the locations its draws set. Shared by the
// scene's renderer and the interface's, so GLSL is compiled and bound in one place.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class Material;
class Shader;

struct GlProgram {
  uint32_t id = 0;
  bool ok = false;  // false when a stage did not compile or the program did not link (logged)
  int32_t viewProj = -1;
  int32_t time = -1;
  std::unordered_map<std::string, int32_t> uniforms;
  std::vector<std::pair<std::string, int32_t>> samplers;  // in the order texture units are given out

  // Never null; `ok` says whether it built. `purpose` ends the error lines ("" or " for the interface").
  static std::unique_ptr<GlProgram> Build(const Shader& shader, std::string_view purpose = {});
  // Sets the view-projection, the time and the material's float and vector values this program uses.
  // The program must be in use.
  void SetValues(const Mat4& viewProjection, float seconds, const Material& material) const;
};

}  // namespace engine
