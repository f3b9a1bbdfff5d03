#pragma once
// One live pool: inactive copies wait in a queue under a node named after the tag; copies in use sit in the
// slot of their pool id.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "game/core/lumakit/Pool.h"
#include "game/core/lumakit/PoolObject.h"

namespace Lumakit {

class GOPool {
 public:
  GOPool(std::string tag, std::vector<engine::Ref<engine::GameObject>> prefabs, int size, Pool::ResizePolicy policy,
         engine::GameObject* parent);

  engine::GameObject* Get(const engine::Vec3& Position, const engine::Quat& Rotation, bool bSetPosAndRot);
  void SetBack(PoolObject* PObject);
  void SetActive(PoolObject* PObject, bool bActive);
  void ForceRemoveObjectFromUse(int index);

  std::vector<engine::Ref<engine::GameObject>> Prefabs;
  int LastInstantiatedPrefabIndex = 0;
  std::string Tag;
  std::deque<engine::Ref<PoolObject>> AvailableObjects;
  std::vector<engine::Ref<PoolObject>> ObjectsInUse;
  Pool::ResizePolicy Resize = Pool::ResizePolicy::LIMIT;
  engine::Ref<engine::GameObject> Parent;
  engine::Ref<engine::GameObject> PoolTransformn;

 private:
  void InitNewObject(int id);
  void ResizeInUse(size_t n);
  void Enqueue(PoolObject& copy);
};

}  // namespace Lumakit
