/*
 * Hands out, takes back and looks up reusable scene objects by tag. Init turns the descriptions in
 * Pools into live GOPools held in PoolDict; the static calls reach the one manager through I(),
 * after an Exist() check, and forward to the pool that has the tag. A copy carries its pool's tag
 * in its PoolObject, so PutBack needs nothing but the copy.
 */
#include "game/core/lumakit/TheObjectPool.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace Lumakit {

// Null entries are skipped, and when two scene objects share a name the first one keeps it.
void TheObjectPool::Init() {
  for (const auto& object : SceneObjects) {
    engine::GameObject* o = object.Get();
    if (o && !SceneObjDic.count(o->Name())) SceneObjDic.emplace(o->Name(), o);
  }
  for (const Pool& description : Pools) InitSinglePool(&description);
}

void TheObjectPool::InitSinglePool(const Pool* description) {
  if (!description || description->Prefabs.empty()) return;
  engine::GameObject* first = description->Prefabs.front().Get();
  if (!first || !first->GetComponent<PoolObject>()) {
    engine::Log::Error("[ERROR] Missing PoolObject component! " + description->Tag);
    return;
  }
  // The first pool made for a tag stays. Replacing it would drop the queue and slots that track
  // copies already handed out.
  if (PoolDict.count(description->Tag)) return;
  PoolDict.emplace(description->Tag, std::make_unique<GOPool>(description->Tag, description->Prefabs, description->Size,
                                                              description->Resize, Owner()));
}

GOPool* TheObjectPool::FindPool(const std::string& Tag) {
  auto it = PoolDict.find(Tag);
  if (it == PoolDict.end()) {
    engine::Log::Error(Owner()->Name() + " [ERROR] Unable to Find Pool with TAG: " + Tag);
    return nullptr;
  }
  return it->second.get();
}

engine::GameObject* TheObjectPool::Get(const std::string& Tag, bool bSetPosAndRot) {
  return Get(Tag, engine::Vec3(0), engine::Quat(1, 0, 0, 0), bSetPosAndRot);
}

engine::GameObject* TheObjectPool::Get(const std::string& Tag, const engine::Vec3& Position,
                                       const engine::Quat& Rotation, bool bSetPosAndRot) {
  // A missing manager or an empty tag answers none silently, while an unknown tag is logged by
  // FindPool.
  if (!Exist() || Tag.empty()) return nullptr;
  GOPool* pool = I()->FindPool(Tag);
  return pool ? pool->Get(Position, Rotation, bSetPosAndRot) : nullptr;
}

engine::GameObject* TheObjectPool::PlayVFX(const std::string& StrID, const engine::Vec3& Pos, const engine::Quat& Rot) {
  if (!Exist()) return nullptr;
  engine::Camera* cam = I()->Cam.Get();
  if (!cam) return nullptr;
  const engine::Vec3 screen = cam->WorldToScreenPoint(Pos);
  const engine::Vec2 size = cam->TargetSize();
  // The bounds are strict: on a target 1080 wide, x = 0 and x = 1080 are refused and x = 1079
  // passes. Writing the test as a negated "inside" also refuses NaN coordinates.
  if (!(screen.x > 0 && screen.x < size.x && screen.y > 0 && screen.y < size.y)) return nullptr;
  return Get(StrID, Pos, Rot, true);
}

void TheObjectPool::SetActive(const std::string& Tag, PoolObject* PObject, bool bActive) {
  if (!Exist() || Tag.empty() || !PObject) return;
  // Looks the tag up directly instead of through FindPool, so an unknown tag is ignored here
  // without an error in the log.
  auto it = I()->PoolDict.find(Tag);
  if (it != I()->PoolDict.end()) it->second->SetActive(PObject, bActive);
}

void TheObjectPool::PutBack(PoolObject* PObject) {
  if (!Exist()) {
    engine::Log::Error("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.");
    return;
  }
  if (!PObject) {
    engine::Log::Error("[ERROR] Trying to return NULL Object to the pool!");
    return;
  }
  if (GOPool* pool = I()->FindPool(PObject->PoolTag)) pool->SetBack(PObject);
}

std::shared_ptr<engine::Material> TheObjectPool::GetMaterial(int Index) {
  if (!Exist() || Index < 0 || static_cast<size_t>(Index) >= I()->Materials.size()) return nullptr;
  return I()->Materials[static_cast<size_t>(Index)];
}

engine::GameObject* TheObjectPool::GetSceneObject(const std::string& Tag) {
  if (!Exist() || Tag.empty()) return nullptr;
  auto it = I()->SceneObjDic.find(Tag);
  return it == I()->SceneObjDic.end() ? nullptr : it->second.Get();
}

engine::Transform* TheObjectPool::GetTransform() { return Exist() ? &I()->Owner()->GetTransform() : nullptr; }

void TheObjectPool::Add(engine::GameObject* PrefabToPool, int Amount, ResizePolicy ResizeToSet) {
  if (!PrefabToPool) return;
  for (const Pool& p : Pools)
    if (p.Tag == PrefabToPool->Name()) return;
  // This only extends the list that Init walks; once Init has run, an entry added here makes no
  // pool.
  Pools.push_back(Pool{PrefabToPool->Name(), {PrefabToPool}, Amount, ResizeToSet});
}

void TheObjectPool::RuntimeAdd(engine::GameObject* PrefabToPool, int Amount, ResizePolicy ResizeToSet) {
  if (!PrefabToPool) return;
  // The description can be a local because GOPool takes its tag and templates by value.
  const Pool description{PrefabToPool->Name(), {PrefabToPool}, Amount, ResizeToSet};
  InitSinglePool(&description);
}

}  // namespace Lumakit
