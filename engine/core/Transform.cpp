/*
 * Keeps the placements of the object tree. Local values are the source; the world matrix and
 * rotation are caches rebuilt on demand through the parent chain. MarkDirty marks them stale down
 * the subtree, and a read recomputes what is stale and clears unread_ up the chain. World-space
 * setters convert into the parent's space and go through the local ones. A transform with poses_
 * set also has a slot in a pose store, whose version, layer and parent pointer are kept in step
 * from here.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"

namespace engine {

Transform::~Transform() {
  if (poses_) poses_->Drop(*this);
}

// Compares the slot's version with the one last seen, so that changes recorded only in the slot
// still reach the caches. It has to run before dirty_ or rotationDirty_ is tested.
void Transform::SyncPose() const {
  if (!poses_) return;
  const uint32_t v = poses_->At(poseIndex_).version;
  if (v == poseSeen_) return;
  poseSeen_ = v;
  dirty_ = true;
  rotationDirty_ = true;
}

// unread_ lets repeated moves stop early. In a chain A, B, C that has been read, moving A marks
// all three; moving A again finds it unread and stops there. Reading C clears the flag on C, B and
// A, so the next move walks down again.
void Transform::MarkDirty() {
  dirty_ = true;
  rotationDirty_ = true;
  ++version_;
  if (poses_) ++poses_->Slot(poseIndex_).version;
  // An unread transform's subtree is all marked and unread: a version bumped again there is one nobody saw.
  const bool below = !std::exchange(unread_, true);
  if (!below) return;
  for (auto& c : children_) {
    Transform& t = c->GetTransform();
    if (!t.unread_) {
      t.MarkDirty();
    } else if (t.poses_) {
      // A posed leaf is read from its slot, never through here, so it stays unread: its slot still has to
      // tell the render walk that the placement above it moved.
      ++t.poses_->Slot(t.poseIndex_).version;
    }
  }
}

// The ancestors of a read transform count as read too, so the walk may stop at the first flag
// already clear. MarkDirty relies on this: an unread transform above a read one would hide it from
// later marks.
void Transform::NoteRead() const {
  for (const Transform* t = this; t && t->unread_; t = t->parent_) t->unread_ = false;
}

void Transform::NoteLayer(int layer) {
  if (poses_) poses_->Slot(poseIndex_).layer = layer;
}

// Changes the link without moving the owning pointer in children_. Unlike SetParent, it neither
// tests for cycles nor keeps the world placement.
void Transform::SetParentPointer(Transform* parent) {
  if (parent_) parent_->MarkSubtreeChanged();
  if (parent) parent->BecomeParent();
  parent_ = parent;
  if (poses_) poses_->Slot(poseIndex_).parent = parent_;
  if (parent_) parent_->MarkSubtreeChanged();
  MarkDirty();
}

void Transform::BecomeParent() {
  if (poses_) poses_->Leave(*this);
}

void Transform::SetLocalPosition(const Vec3& p) {
  MutablePosition() = p;
  LocalChanged();
}
void Transform::SetLocalRotation(const Quat& q) {
  MutableRotation() = PoseStore::NearUnit(q);
  LocalChanged();
}
void Transform::SetLocalScale(const Vec3& s) {
  MutableScale() = s;
  LocalChanged();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  MutablePosition() = p;
  MutableRotation() = PoseStore::NearUnit(q);
  LocalChanged();
}

Vec3 Transform::LocalEulerAngles() const { return QuatToEuler(LocalRotation()); }
void Transform::SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }

const Mat4& Transform::LocalToWorld() const {
  if (unread_) NoteRead();
  SyncPose();
  if (dirty_) {
    localToWorld_ = ComposeLocalToWorld(parent_ ? &parent_->LocalToWorld() : nullptr, LocalPosition(), LocalRotation(),
                                        LocalScale());
    dirty_ = false;
  }
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const { return CachedRotation(); }

const Quat& Transform::CachedRotation() const {
  if (unread_) NoteRead();
  SyncPose();
  if (rotationDirty_) {
    worldRotation_ = parent_ ? parent_->CachedRotation() * LocalRotation() : LocalRotation();
    rotationDirty_ = false;
    // Recomputing the rotation is what makes the inverse stale, which is why CachedInverseRotation
    // calls CachedRotation before it looks at inverseDirty_.
    inverseDirty_ = true;
  }
  return worldRotation_;
}

const Quat& Transform::CachedInverseRotation() const {
  CachedRotation();
  if (inverseDirty_) {
    inverseWorldRotation_ = glm::inverse(worldRotation_);
    inverseDirty_ = false;
  }
  return inverseWorldRotation_;
}

// Multiplies the local scales up the chain axis by axis and ignores rotations: 2 under 3 gives 6.
Vec3 Transform::LossyScale() const {
  Vec3 s = LocalScale();
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->LocalScale();
  return s;
}

// Under an unrotated, unscaled parent at (10, 0, 0), p = (12, 0, 0) becomes the local position (2,
// 0, 0).
void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.f)) : p);
}

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? parent_->CachedInverseRotation() * q : q); }

Vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }

// The increment on the left turns about the world axes; RotateLocal puts it on the right and turns
// about the object's own.
void Transform::RotateWorld(const Vec3& eulerIncrement) { SetRotation(EulerToQuat(eulerIncrement) * Rotation()); }
void Transform::RotateLocal(const Vec3& eulerIncrement) {
  SetLocalRotation(LocalRotation() * EulerToQuat(eulerIncrement));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.f)); }
Vec3 Transform::TransformDirection(const Vec3& local) const { return CachedRotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return CachedInverseRotation() * world; }

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Child(size_t index) const {
  return index < children_.size() ? &children_[index]->GetTransform() : nullptr;
}

GameObject* Transform::ChildObject(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Looks among direct children, one path component per call. "Row/" ends at Row because nothing
// follows the slash, while an empty path, or one of slashes alone, gives null.
Transform* Transform::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Siblings may share a name (rows of a list): the first one under which the rest of the path exists wins.
  for (const auto& c : children_) {
    if (c->Name() != head) continue;
    Transform& child = c->GetTransform();
    if (rest.empty()) return &child;
    if (Transform* found = child.Find(rest)) return found;
  }
  return nullptr;
}

// Counts a transform as a child of itself, so SetParent's test also refuses to make an object its
// own parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  const std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (owner_.GetWorld()) {
    list = &owner_.GetWorld()->Roots();
  } else {
    return 0;
  }
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == &owner_) return i;
  return 0;
}

namespace {
// The index counts after removal: in [A, B, C], moving A to 1 leaves [B, C] and gives [B, A, C].
// The pointer is moved out before the erase, which would otherwise destroy the object.
void MoveWithin(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* object, size_t index) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> moved = std::move(*it);
  list.erase(it);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
}
}  // namespace

void Transform::SetSiblingIndex(size_t index) {
  if (parent_) parent_->MarkSubtreeChanged();  // its children by index
  if (parent_) {
    MoveWithin(parent_->children_, &owner_, index);
  } else if (World* w = owner_.GetWorld()) {
    MoveWithin(w->RootsStorage(), &owner_, index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Cannot parent an object under its own child", owner_.Name());
    return;
  }
  World* world = owner_.GetWorld();
  if (!parent && !world) {
    Log::Error("A template object cannot become a root", owner_.Name());
    return;
  }
  // Taken while parent_ still names the old parent, as all three are computed through it.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  std::unique_ptr<GameObject> self;
  auto& from = parent_ ? parent_->children_ : world->RootsStorage();
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &owner_; });
  if (it == from.end()) return;
  self = std::move(*it);
  from.erase(it);

  if (parent) {
    parent->BecomeParent();
    parent->children_.push_back(std::move(self));
  } else {
    world->RootsStorage().push_back(std::move(self));
  }
  if (parent_) parent_->MarkSubtreeChanged();
  parent_ = parent;
  if (parent_) parent_->MarkSubtreeChanged();
  if (poses_) poses_->Slot(poseIndex_).parent = parent_;
  if (keepWorld) {
    if (parent) {
      const Quat pr = parent->Rotation();
      const Vec3 ps = parent->LossyScale();
      // Written through the Mutable accessors instead of the setters, so the subtree is marked
      // once, at the end, with the new parent in place.
      MutableRotation() = glm::normalize(glm::inverse(pr) * worldRot);
      MutablePosition() = Vec3(parent->WorldToLocal() * Vec4(worldPos, 1.f));
      // World scale 6 under a parent scaled 2 becomes 3; on an axis where the parent's scale is 0
      // the world value is kept, avoiding a division by zero.
      MutableScale() =
          Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
               ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    } else {
      MutablePosition() = worldPos;
      MutableRotation() = worldRot;
      MutableScale() = worldScale;
    }
  }
  // Needed even without keepWorld: the local values stay, but under another parent they give
  // another world placement.
  MarkDirty();
  owner_.RefreshActiveInHierarchy();
}

}  // namespace engine
