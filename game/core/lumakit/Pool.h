#pragma once
// A pool description: the templates copied into it in turn, how many copies to make, and what to do when
// every copy is in use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace Lumakit {

struct Pool {
  // LIMIT answers none, REUSE takes back the copy activated last, GROW makes one more copy.
  enum class ResizePolicy : int32_t { LIMIT = 0, REUSE = 1, GROW = 2 };

  std::string Tag;
  std::vector<engine::Ref<engine::GameObject>> Prefabs;
  int32_t Size = 0;
  ResizePolicy Resize = ResizePolicy::LIMIT;

  REFLECT(Pool, Tag, Prefabs, Size, Resize)
};

}  // namespace Lumakit
