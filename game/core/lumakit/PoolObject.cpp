/*
 * Stamps the activation time on enabling and adds up frame times against the lifetime, handing its
 * own object to PoolDestroy when that has run out.
 */
#include "game/core/lumakit/PoolObject.h"

#include <sstream>

#include "engine/core/World.h"
#include "game/core/lumakit/PoolExtensionMethods.h"

namespace Lumakit {

std::string PoolObject::ToString() const {
  std::ostringstream out;
  out << PoolTag << " " << PoolID << " Time: " << ActivationTime;
  return out.str();
}

void PoolObject::OnEnable() {
  if (engine::World* world = GetWorld()) ActivationTime = world->GetTime().TimeSinceSceneLoad();
}

void PoolObject::OnUpdate() {
  // Zero or less, the default -1 included, means no expiry.
  if (Lifetime <= 0) return;
  Timer += GetWorld()->GetTime().deltaTime;
  if (Timer >= Lifetime) {
    Timer = 0;
    PoolExtensionMethods::PoolDestroy(Owner());
  }
}

}  // namespace Lumakit
