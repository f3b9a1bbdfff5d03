/*
 * Keeps a tree of objects with a cached active state: an object's own flag combined with its
 * parent's cached result. A change made through SetActive travels down the subtree and tells the
 * world which objects flipped, while trees outside a world are recomputed without callbacks. A new
 * component gets its owner and type before the world hears of it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Handles to this object read null from here on, even while the component destructors below run.
  MarkDead();
  // Components go before the children (declaration order would do the reverse of what hooks expect).
  components_.clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::make_unique<GameObject>(std::move(name));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (Transform* p = transform_.Parent()) p->MarkSubtreeChanged();
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.Parent();
  const bool now = activeSelf_ && (!p || p->Owner().activeInHierarchy_);
  // Descendants depend on this result, so an unchanged one ends the walk: activating an object
  // under an inactive parent sets its own flag but notifies nobody.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (world_) {
    if (now) {
      world_->OnActivated(*this);
    } else {
      world_->OnDeactivated(*this);
    }
  }
  auto& children = transform_.ChildrenStorage();
  // Indexing copes with the list growing during a callback, which could invalidate iterators.
  for (size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy();
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  transform_.MarkSubtreeChanged();
  if (world_) {
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) world_->ActivateComponent(*raw);
  }
  return raw;
}

Component* GameObject::AddComponent(const ComponentType& type) { return Attach(type.create(), type); }

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  if (world_) return world_->Adopt(std::move(child), &transform_, false);
  raw->transform_.SetParentPointer(&transform_);
  transform_.ChildrenStorage().push_back(std::move(child));
  // A child built alone counts as active, so an inactive parent's state has to be pushed down
  // here.
  raw->RecomputeActiveDetached();
  return raw;
}

void GameObject::RecomputeActiveDetached() {
  const Transform* p = transform_.Parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->Owner().activeInHierarchy_);
  for (auto& c : transform_.ChildrenStorage()) c->RecomputeActiveDetached();
}

}  // namespace engine
