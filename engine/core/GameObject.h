#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects in a world are
// owned by their parent's transform or by the world (roots); template objects are owned by whoever
// holds the template and receive no lifecycle calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
struct ComponentType;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // A detached object (no world): the building block of templates.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    transform_.NoteLayer(layer);
  }

  bool ActiveSelf() const { return activeSelf_; }
  // True when this object and all above it are active. Template objects report their own flags.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  World* GetWorld() const { return world_; }
  bool IsInWorld() const { return world_ != nullptr; }
  bool IsDestroyQueued() const { return destroyQueued_; }

  template <class T>
  T* AddComponent();
  // Adds a component of a registered type by its description (data loading).
  Component* AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then up the parents.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Adds a child built outside the world (loading a template). Placement is the child's local values.
  GameObject* AddChild(std::unique_ptr<GameObject> child);

 private:
  friend class World;
  friend class Transform;

  Component* Attach(std::unique_ptr<Component> c, const ComponentType& type);
  void RefreshActiveInHierarchy();
  void RecomputeActiveDetached();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool persistent_ = false;
  World* world_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), ComponentTypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : transform_.ChildrenStorage())
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : transform_.ChildrenStorage()) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (T* c = t->Owner().GetComponent<T>()) return c;
  return nullptr;
}

// Object and component references in data: written as the referenced object's identity (the context
// decides the form), read back through the context, and re-pointed at the copy in deep copies.
template <class U>
struct FieldTraits<Ref<U>> {
  static Json Write(const Ref<U>& v, WriteContext& ctx) {
    U* p = v.Get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<U, GameObject>) {
      return ctx.ObjectRef(p);
    } else {
      return ctx.ObjectRef(p->Owner());
    }
  }
  static bool Read(const Json& j, Ref<U>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return true;
    }
    GameObject* o = ctx.ResolveObject(j);
    if (!o) return ctx.Error("reference " + j.dump() + " does not resolve"), false;
    if constexpr (std::is_same_v<U, GameObject>) {
      v = o;
    } else {
      U* c = o->GetComponent<U>();
      if (!c) return ctx.Error("object " + j.dump() + " has no " + U::kTypeName), false;
      v = c;
    }
    return true;
  }
  static void Copy(Ref<U>& d, const Ref<U>& s, const CopyMap& map) {
    U* p = s.Get();
    d = p ? map.Map(p) : nullptr;
  }
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
