#pragma once
// The local placements (position, rotation, scale) of transforms that move every frame, packed in one array
// in the order they joined. Thousands of objects moved in one loop (a puzzle's pieces) are then written in
// order, one cache line each, and the render walk reads them in the same order, instead of each object's
// transform in a heap block of its own. A joined transform keeps its whole API (it reads and writes its
// placement here); only leaves join, and a transform that is given a child leaves first.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Transform;
class World;

// A joined transform's slot. Writes through a handle whose transform has left (or was destroyed) are ignored.
struct PoseHandle {
  uint32_t index = std::numeric_limits<uint32_t>::max();
  uint32_t generation = 0;
};

class PoseStore : public WorldSystem {
 public:
  // One cache line: what the render walk reads of a posed object.
  struct alignas(64) Pose {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0, 0, 0};
    Vec3 scale{1, 1, 1};
    const Transform* parent = nullptr;
    uint32_t version = 1;     // bumped by every change of the world placement (also by changes above)
    uint32_t generation = 0;  // bumped when the slot is given up
    int32_t layer = 0;        // the owner's layer, kept here so culling reads no object
    bool used = false;
  };
  static_assert(sizeof(Pose) == 64);

  PoseStore() = default;
  ~PoseStore() override;
  PoseStore(const PoseStore&) = delete;
  PoseStore& operator=(const PoseStore&) = delete;

  // The world's store, made on first use.
  static PoseStore& Of(World& world);

  // Moves the transform's local placement here (its values are kept). A transform with children, or one
  // outside this store's world, does not join: a log line and an invalid handle.
  PoseHandle Join(Transform& t);
  // Gives the placement back to the transform itself.
  void Leave(Transform& t);
  bool Valid(PoseHandle h) const { return h.index < poses_.size() && poses_[h.index].generation == h.generation; }

  void SetLocalRotation(PoseHandle h, const Quat& q);
  void SetLocalPosition(PoseHandle h, const Vec3& p);
  void SetLocalPositionAndRotation(PoseHandle h, const Vec3& p, const Quat& q);
  // A world rotation, through the parent's (Transform::SetRotation).
  void SetRotation(PoseHandle h, const Quat& q);

  const Pose& At(uint32_t index) const { return poses_[index]; }
  size_t SlotCount() const { return poses_.size(); }
  size_t JoinedCount() const { return poses_.size() - free_.size(); }
  // Bumped whenever a transform joins or leaves: readers that keep slot numbers look them up again.
  uint64_t Membership() const { return membership_; }

  // Within float rounding of unit length (what composing unit rotations gives) is kept as it is; anything
  // else is normalised. Shared with Transform, so both paths store the same values.
  static Quat NearUnit(const Quat& q) {
    // Normalising a rotation that is unit already would only cost a square root and a division per set.
    const float d = glm::dot(q, q);
    return std::abs(d - 1.f) < 1e-6f ? q : glm::normalize(q);
  }

 private:
  friend class Transform;
  Pose& Slot(uint32_t index) { return poses_[index]; }
  // The transform is going (destroyed): its slot is freed without writing back.
  void Drop(Transform& t);
  void Free(uint32_t index);

  std::vector<Pose> poses_;
  std::vector<Transform*> owners_;  // in step with poses_; null while free
  std::vector<uint32_t> free_;
  uint64_t membership_ = 1;
};

}  // namespace engine
