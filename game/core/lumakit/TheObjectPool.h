#pragma once
// Pools of reusable scene objects, one per tag. Static operations do nothing (and answer none) when no pool
// manager exists. Does not survive scene loads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/content/lumakit/LumakitAManager.h"
#include "game/core/lumakit/GOPool.h"
#include "game/core/lumakit/Pool.h"
#include "game/core/lumakit/PoolObject.h"

namespace Lumakit {

class TheObjectPool : public AManager<TheObjectPool> {
 public:
  using ResizePolicy = Pool::ResizePolicy;

  engine::Ref<engine::Camera> Cam;
  std::vector<Pool> Pools;
  std::map<std::string, std::unique_ptr<GOPool>> PoolDict;
  std::vector<engine::Ref<engine::GameObject>> SceneObjects;
  std::map<std::string, engine::Ref<engine::GameObject>> SceneObjDic;
  std::vector<std::shared_ptr<engine::Material>> Materials;

  static engine::GameObject* Get(const std::string& Tag, bool bSetPosAndRot);
  static engine::GameObject* Get(const std::string& Tag, const engine::Vec3& Position, const engine::Quat& Rotation,
                                 bool bSetPosAndRot);
  // Only for a position that Cam shows strictly inside the screen.
  static engine::GameObject* PlayVFX(const std::string& StrID, const engine::Vec3& Pos, const engine::Quat& Rot);
  static void SetActive(const std::string& Tag, PoolObject* PObject, bool bActive);
  static void PutBack(PoolObject* PObject);
  static std::shared_ptr<engine::Material> GetMaterial(int Index);
  static engine::GameObject* GetSceneObject(const std::string& Tag);
  static engine::Transform* GetTransform();

  // Before initialisation: adds a description named after the template unless one has that tag.
  void Add(engine::GameObject* PrefabToPool, int Amount, ResizePolicy ResizeToSet);
  // After initialisation: makes the pool at once.
  void RuntimeAdd(engine::GameObject* PrefabToPool, int Amount, ResizePolicy ResizeToSet);

  REFLECT(TheObjectPool, Cam, Pools, SceneObjects, Materials)

 protected:
  void Init() override;

 private:
  void InitSinglePool(const Pool* description);
  GOPool* FindPool(const std::string& Tag);
};

}  // namespace Lumakit
