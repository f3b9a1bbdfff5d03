/*
 * Keeps copies of prefabs ready for reuse instead of creating them on demand. Each copy's PoolID
 * is its slot in ObjectsInUse; idle copies wait in the AvailableObjects queue. Get moves a copy
 * from the queue to its slot, while SetBack and ForceRemoveObjectFromUse empty the slot and queue
 * the copy again. Components that implement IPoolObject are told at both moments.
 */
#include "game/core/lumakit/GOPool.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/lumakit/IPoolObject.h"

namespace Lumakit {

namespace {

void Notify(engine::GameObject& object, bool begin) {
  for (const auto& c : object.Components()) {
    if (auto* listener = dynamic_cast<IPoolObject*>(c.get())) {
      if (begin)
        listener->PoolBeginPlay();
      else
        listener->PoolEndPlay();
    }
  }
}

}  // namespace

GOPool::GOPool(std::string tag, std::vector<engine::Ref<engine::GameObject>> prefabs, int size,
               Pool::ResizePolicy policy, engine::GameObject* parent)
    : Prefabs(std::move(prefabs)), Tag(std::move(tag)), Resize(policy), Parent(parent) {
  // With unusable arguments the pool stays without slots or a holder, and Get then returns null
  // under either resize policy.
  if (Prefabs.empty() || size <= 0 || Tag.empty() || !parent || !parent->GetWorld()) return;
  ObjectsInUse.resize(static_cast<size_t>(size));
  PoolTransformn = parent->GetWorld()->CreateObject(Tag, &parent->GetTransform());
  for (int id = 0; id < size; ++id) InitNewObject(id);
}

void GOPool::InitNewObject(int id) {
  // Prefabs are taken in turn. With two of them, index 1 picks the second and stores 2, which
  // wraps round to the first next time.
  const int i = LastInstantiatedPrefabIndex % static_cast<int>(Prefabs.size());
  LastInstantiatedPrefabIndex = i + 1;
  engine::GameObject* prefab = Prefabs[static_cast<size_t>(i)].Get();
  engine::GameObject* holder = PoolTransformn.Get();
  engine::GameObject* copy = (prefab && holder) ? holder->GetWorld()->Instantiate(*prefab) : nullptr;
  if (!copy) {
    engine::Log::Error("[ERROR] Error while adding objects to the pool!");
    return;
  }
  copy->SetName(prefab->Name());
  auto* pooled = copy->GetComponent<PoolObject>();
  if (!pooled) return;
  pooled->Init(Tag, id);
  copy->GetTransform().SetParent(&holder->GetTransform(), true);
  // Copies wait inactive; Get switches them on.
  copy->SetActive(false);
  AvailableObjects.push_back(pooled);
}

void GOPool::Enqueue(PoolObject& copy) {
  copy.Owner()->SetActive(false);
  AvailableObjects.push_back(&copy);
}

// Slots can only be added, since a copy's PoolID is an index into this list and shrinking could
// leave it pointing outside.
void GOPool::ResizeInUse(size_t n) {
  if (n <= ObjectsInUse.size()) {
    engine::Log::Error("[ERROR] Unable to shrink Array! You may implement it if you want!");
    return;
  }
  ObjectsInUse.resize(n);
}

// The queue is first in, first out, so the copy that has been idle longest is handed out first.
// Returns null when the queue is still empty after the resize policy has been applied.
engine::GameObject* GOPool::Get(const engine::Vec3& Position, const engine::Quat& Rotation, bool bSetPosAndRot) {
  // Copies destroyed from outside the pool are dropped rather than handed out.
  while (!AvailableObjects.empty() && !AvailableObjects.front()) AvailableObjects.pop_front();
  if (AvailableObjects.empty()) {
    if (Resize == Pool::ResizePolicy::REUSE) {
      int latest = -1;
      for (size_t i = 0; i < ObjectsInUse.size(); ++i) {
        PoolObject* p = ObjectsInUse[i].Get();
        if (p && (latest < 0 || p->ActivationTime > ObjectsInUse[static_cast<size_t>(latest)]->ActivationTime))
          latest = static_cast<int>(i);
      }
      ForceRemoveObjectFromUse(latest);
    } else if (Resize == Pool::ResizePolicy::GROW && PoolTransformn) {
      // The new copy takes the first index past the end: with 4 slots it gets PoolID 4, and the
      // list then grows to 5 so that this index is valid.
      const size_t id = ObjectsInUse.size();
      InitNewObject(static_cast<int>(id));
      ResizeInUse(id + 1);
    }
  }
  if (AvailableObjects.empty()) return nullptr;
  PoolObject* copy = AvailableObjects.front().Get();
  AvailableObjects.pop_front();
  engine::GameObject* object = copy->Owner();
  if (bSetPosAndRot) {
    object->GetTransform().SetPosition(Position);
    object->GetTransform().SetRotation(Rotation);
  }
  object->SetActive(true);
  if (copy->PoolID >= 0 && static_cast<size_t>(copy->PoolID) < ObjectsInUse.size())
    ObjectsInUse[static_cast<size_t>(copy->PoolID)] = copy;
  // Listeners run last, when the object is already placed, active and entered in its slot.
  Notify(*object, true);
  return object;
}

void GOPool::ForceRemoveObjectFromUse(int index) {
  // Get passes -1 when it finds no live copy in use, which ends here with an error line.
  if (index < 0 || static_cast<size_t>(index) >= ObjectsInUse.size() || !ObjectsInUse[static_cast<size_t>(index)]) {
    engine::Log::Error("[ERROR] RemoveObjectFromUse:( " + Tag + " " + std::to_string(index));
    return;
  }
  PoolObject* copy = ObjectsInUse[static_cast<size_t>(index)].Get();
  Notify(*copy->Owner(), false);
  ObjectsInUse[static_cast<size_t>(index)].Reset();
  Enqueue(*copy);
}

void GOPool::SetBack(PoolObject* PObject) {
  const int id = PObject->PoolID;
  if (id < 0 || static_cast<size_t>(id) >= ObjectsInUse.size()) {
    engine::Log::Error("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: " + std::to_string(id) +
                       " Capacity: " + std::to_string(ObjectsInUse.size()));
    return;
  }
  // An empty slot means the copy was already returned; stopping here keeps it from being queued
  // twice.
  if (!ObjectsInUse[static_cast<size_t>(id)]) return;
  // Cleared before the listeners run, so a PoolEndPlay that calls SetBack again stops at the check
  // above.
  ObjectsInUse[static_cast<size_t>(id)].Reset();
  Notify(*PObject->Owner(), false);
  if (engine::GameObject* holder = PoolTransformn.Get())
    PObject->Owner()->GetTransform().SetParent(&holder->GetTransform(), false);
  Enqueue(*PObject);
}

// Only switches the copy held in that slot on or off; it stays in use and is not queued.
void GOPool::SetActive(PoolObject* PObject, bool bActive) {
  const int id = PObject->PoolID;
  if (id < 0 || static_cast<size_t>(id) >= ObjectsInUse.size()) return;
  if (PoolObject* held = ObjectsInUse[static_cast<size_t>(id)].Get()) held->Owner()->SetActive(bActive);
}

}  // namespace Lumakit
