#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered list of children (the transform owns its children's objects). World values are computed
// on demand and cached until something above changes.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/PoseStore.h"
#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;

// The world matrix of a local placement under `parent` (null for a root). Composed column by column:
// transforms are affine, and thousands of pieces move every frame. Shared by Transform and the render walk
// over posed objects, so both give the same vertices to the bit.
inline Mat4 ComposeLocalToWorld(const Mat4* parent, const Vec3& position, const Quat& rotation, const Vec3& scale) {
  const Mat3 r = glm::mat3_cast(rotation);
  const Vec3 c0 = r[0] * scale.x, c1 = r[1] * scale.y, c2 = r[2] * scale.z;
  Mat4 m;
  if (parent) {
    const Mat4& p = *parent;
    const Vec3 p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]);
    auto apply = [&](const Vec3& v) { return p0 * v.x + p1 * v.y + p2 * v.z; };
    m[0] = Vec4(apply(c0), 0.f);
    m[1] = Vec4(apply(c1), 0.f);
    m[2] = Vec4(apply(c2), 0.f);
    m[3] = Vec4(apply(position) + p3, 1.f);
  } else {
    m[0] = Vec4(c0, 0.f);
    m[1] = Vec4(c1, 0.f);
    m[2] = Vec4(c2, 0.f);
    m[3] = Vec4(position, 1.f);
  }
  return m;
}

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return owner_; }

  const Vec3& LocalPosition() const { return poses_ ? poses_->At(poseIndex_).position : localPosition_; }
  const Quat& LocalRotation() const { return poses_ ? poses_->At(poseIndex_).rotation : localRotation_; }
  const Vec3& LocalScale() const { return poses_ ? poses_->At(poseIndex_).scale : localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& e);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& e);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // Turns by an Euler increment in world space: the increment pre-multiplies the rotation.
  void RotateWorld(const Vec3& eulerIncrement);
  // Turns by an Euler increment in local space (post-multiplied).
  void RotateLocal(const Vec3& eulerIncrement);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Right() const { return TransformDirection({1, 0, 0}); }

  Transform* Parent() const { return parent_; }
  Transform* Root();
  size_t ChildCount() const { return children_.size(); }
  Transform* Child(size_t index) const;
  GameObject* ChildObject(size_t index) const;
  // Direct child by name, or a path "A/B/C" below this one; among siblings of one name, the first under which
  // the rest of the path exists.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Re-parents; with keepWorld the world placement is kept, otherwise the local values are.
  // A null parent makes the object a scene root (only for objects in a world).
  void SetParent(Transform* parent, bool keepWorld = true);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Bumped on every change of this transform or one above it; lets caches (renderers) skip work.
  uint64_t Version() const {
    if (unread_) NoteRead();
    return poses_ ? version_ + poses_->At(poseIndex_).version : version_;
  }

  // Raised when something that shapes where this subtree lies may have changed below this transform: a
  // placement below it, a child added or moved here, an object below switched on or off, a component added.
  // Marking climbs to the first transform already marked. One consumer clears it (the interface, which
  // keeps each element's measured subtree while it stays unmarked).
  bool SubtreeChanged() const { return subtreeChanged_; }
  void MarkSubtreeChanged() {
    for (Transform* t = this; t && !t->subtreeChanged_; t = t->parent_) t->subtreeChanged_ = true;
  }
  void ClearSubtreeChanged() { subtreeChanged_ = false; }

  // The store holding this transform's placement (PoseStore::Join), or null.
  const PoseStore* Poses() const { return poses_; }
  uint32_t PoseIndex() const { return poseIndex_; }

  // Internal: used by GameObject and World.
  std::vector<std::unique_ptr<GameObject>>& ChildrenStorage() { return children_; }
  const std::vector<std::unique_ptr<GameObject>>& ChildrenStorage() const { return children_; }
  void SetParentPointer(Transform* parent);
  void MarkDirty();
  // The owner's layer changed (a posed transform keeps a copy for the render walk).
  void NoteLayer(int layer);

 private:
  friend class PoseStore;
  const Quat& CachedRotation() const;
  const Quat& CachedInverseRotation() const;
  // Something of this transform is read: it and the transforms above are no longer unread.
  void NoteRead() const;
  // A placement of this transform changed: the world values below follow, the parent's subtree moved.
  void LocalChanged() {
    if (parent_) parent_->MarkSubtreeChanged();
    MarkDirty();
  }
  // Written through the store while posed, so the cached values may be stale without dirty flags set.
  void SyncPose() const;
  Vec3& MutablePosition() { return poses_ ? poses_->Slot(poseIndex_).position : localPosition_; }
  Quat& MutableRotation() { return poses_ ? poses_->Slot(poseIndex_).rotation : localRotation_; }
  Vec3& MutableScale() { return poses_ ? poses_->Slot(poseIndex_).scale : localScale_; }
  // A posed transform is a leaf: one that is about to get a child leaves its store.
  void BecomeParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1.f};
  // World rotation and its inverse, cached like the matrix: siblings under one parent share its values.
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Quat inverseWorldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  mutable bool rotationDirty_ = true;
  mutable bool inverseDirty_ = true;
  // Marked, and nothing of it or below read since: all below are marked too, so marking again can stop
  // here (a scrolled list does not walk the rows nobody looked at since the last scroll).
  mutable bool unread_ = false;
  bool subtreeChanged_ = true;
  mutable uint64_t version_ = 1;
  PoseStore* poses_ = nullptr;
  uint32_t poseIndex_ = 0;
  mutable uint32_t poseSeen_ = 0;  // the slot's version the caches were made from
};

}  // namespace engine
