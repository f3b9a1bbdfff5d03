/*
 * Holds the local placement of joined transforms in reusable slots and hands out handles for
 * writing them. Join copies the values in, Leave copies them back before freeing the slot, and
 * Drop frees it without copying. The setters check the handle, write the slot and raise its
 * version.
 */
#include "engine/core/PoseStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

PoseStore::~PoseStore() {
  // Objects normally go before the world's systems; any still joined get their placement back.
  for (Transform* t : owners_)
    if (t) Leave(*t);
}

PoseStore& PoseStore::Of(World& world) {
  if (PoseStore* s = world.GetSystem<PoseStore>()) return *s;
  return world.AddSystem<PoseStore>();
}

PoseHandle PoseStore::Join(Transform& t) {
  if (t.poses_ == this) return {t.poseIndex_, poses_[t.poseIndex_].generation};
  GameObject& owner = t.Owner();
  if (!owner.GetWorld() || owner.GetWorld()->GetSystem<PoseStore>() != this) {
    Log::Error("PoseStore: an object joins only its own world's store", owner.Name());
    return {};
  }
  if (t.ChildCount() > 0) {
    Log::Error("PoseStore: only objects without children join", owner.Name());
    return {};
  }
  // Leaving the other store writes its values back into the transform, so the copies below start
  // from the current placement.
  if (t.poses_) t.poses_->Leave(t);
  uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(poses_.size());
    poses_.emplace_back();
    owners_.push_back(nullptr);
  }
  // Taken only after the array has grown, since growth may move the poses.
  Pose& p = poses_[index];
  p.rotation = t.localRotation_;
  p.position = t.localPosition_;
  p.scale = t.localScale_;
  p.parent = t.parent_;
  p.layer = owner.Layer();
  p.used = true;
  ++p.version;
  owners_[index] = &t;
  t.poses_ = this;
  t.poseIndex_ = index;
  t.MarkDirty();
  ++membership_;
  return {index, p.generation};
}

void PoseStore::Leave(Transform& t) {
  if (t.poses_ != this) return;
  const Pose& p = poses_[t.poseIndex_];
  t.localRotation_ = p.rotation;
  t.localPosition_ = p.position;
  t.localScale_ = p.scale;
  // Version() drops the slot's part: keep it growing.
  t.version_ += p.version;
  Drop(t);
  t.MarkDirty();
}

void PoseStore::Drop(Transform& t) {
  if (t.poses_ != this) return;
  const uint32_t index = t.poseIndex_;
  t.poses_ = nullptr;
  t.poseIndex_ = 0;
  Free(index);
}

void PoseStore::Free(uint32_t index) {
  Pose& p = poses_[index];
  // A handle {3, 0} stops matching once slot 3 reaches generation 1, even after another transform
  // reuses the slot.
  ++p.generation;
  ++p.version;
  p.used = false;
  p.parent = nullptr;
  owners_[index] = nullptr;
  free_.push_back(index);
  ++membership_;
}

void PoseStore::SetLocalRotation(PoseHandle h, const Quat& q) {
  // A default handle is refused here too, its index being the largest uint32_t.
  if (!Valid(h)) return;
  Pose& p = poses_[h.index];
  p.rotation = NearUnit(q);
  ++p.version;
}

void PoseStore::SetLocalPosition(PoseHandle h, const Vec3& position) {
  if (!Valid(h)) return;
  Pose& p = poses_[h.index];
  p.position = position;
  ++p.version;
}

void PoseStore::SetLocalPositionAndRotation(PoseHandle h, const Vec3& position, const Quat& q) {
  if (!Valid(h)) return;
  Pose& p = poses_[h.index];
  p.position = position;
  p.rotation = NearUnit(q);
  ++p.version;
}

void PoseStore::SetRotation(PoseHandle h, const Quat& q) {
  if (!Valid(h)) return;
  Pose& p = poses_[h.index];
  // World rotation is parent times local, so the parent's inverse goes on the left: a 90 degree
  // target under a parent turned 30 degrees about the same axis stores 60.
  p.rotation = NearUnit(p.parent ? p.parent->CachedInverseRotation() * q : q);
  ++p.version;
}

}  // namespace engine
