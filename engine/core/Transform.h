#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// ordered list of children (the transform owns its children's objects). World values are computed
// on demand and cached until something above changes.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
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
    return version_;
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

  // Internal: used by GameObject and World.
  std::vector<std::unique_ptr<GameObject>>& ChildrenStorage() { return children_; }
  const std::vector<std::unique_ptr<GameObject>>& ChildrenStorage() const { return children_; }
  void SetParentPointer(Transform* parent) {
    if (parent_) parent_->MarkSubtreeChanged();
    parent_ = parent;
    if (parent_) parent_->MarkSubtreeChanged();
    MarkDirty();
  }
  void MarkDirty();

 private:
  const Quat& CachedRotation() const;
  const Quat& CachedInverseRotation() const;
  // Something of this transform is read: it and the transforms above are no longer unread.
  void NoteRead() const;
  // A placement of this transform changed: the world values below follow, the parent's subtree moved.
  void LocalChanged() {
    if (parent_) parent_->MarkSubtreeChanged();
    MarkDirty();
  }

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
};

}  // namespace engine
