/*
 * Tells pooled objects from ordinary ones by whether they carry a PoolObject. With one, the call
 * goes to TheObjectPool under the tag stored in that component; without one, the engine's own
 * activation or destruction applies.
 */
#include "game/core/lumakit/PoolExtensionMethods.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/lumakit/PoolObject.h"
#include "game/core/lumakit/TheObjectPool.h"

namespace Lumakit {

// The unnamed first parameter has no effect. The result is null when no pool manager exists, or
// when the tag is empty or unknown.
engine::GameObject* PoolExtensionMethods::PoolInstantiate(engine::GameObject*, const std::string& PoolTag,
                                                          const engine::Vec3& Position, const engine::Quat& Rotation) {
  return TheObjectPool::Get(PoolTag, Position, Rotation, true);
}

void PoolExtensionMethods::PoolSetActive(engine::GameObject* GO, bool bActive) {
  if (!GO) {
    engine::Log::Error("[ERROR] Custom Destroy on Destroed Game Object");
    return;
  }
  if (auto* pooled = GO->GetComponent<PoolObject>())
    TheObjectPool::SetActive(pooled->PoolTag, pooled, bActive);
  else
    GO->SetActive(bActive);
}

void PoolExtensionMethods::PoolDestroy(engine::GameObject* GO) {
  if (!GO) {
    engine::Log::Error("[ERROR] Custom Destroy on Destroed Game Object null");
    return;
  }
  if (auto* pooled = GO->GetComponent<PoolObject>())
    TheObjectPool::PutBack(pooled);
  else if (GO->GetWorld())
    GO->GetWorld()->Destroy(GO);
}

}  // namespace Lumakit
