#pragma once
// "Create", hide and "destroy" an object the same way whether it came from a pool or not.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

namespace Lumakit {

struct PoolExtensionMethods {
  static engine::GameObject* PoolInstantiate(engine::GameObject* GO, const std::string& PoolTag,
                                             const engine::Vec3& Position, const engine::Quat& Rotation);
  static void PoolSetActive(engine::GameObject* GO, bool bActive);
  static void PoolDestroy(engine::GameObject* GO);
};

}  // namespace Lumakit
