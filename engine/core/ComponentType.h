#pragma once
// Run-time description of a component type, built from its REFLECT list: a factory and its fields.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&, WriteContext&)> write;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<void(Component&, const Component&, const CopyMap&)> copy;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(const std::string& fieldName) const;
  // Every field as a JSON object (keys in declaration order).
  Json WriteFields(const Component& c, WriteContext& ctx) const;
  // Reads the keys present; in strict mode an unknown key is an error. Returns false on any error.
  bool ReadFields(Component& c, const Json& fieldsObject, ReadContext& ctx) const;
  void CopyFields(Component& dst, const Component& src, const CopyMap& map) const;
};

// Name -> type table for data files. Types are also described lazily on first AddComponent<T>();
// Register<T>() is what makes a type loadable by name.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  template <class T>
  void Register();
  // Registers T unless its name is taken already (a module's registration may run more than once, or after
  // a stand-in of the same name in tests), without the error a clash would log.
  template <class T>
  void RegisterIfAbsent() {
    if (!Find(T::kTypeName)) Register<T>();
  }
  const ComponentType* Find(const std::string& name) const;
  std::vector<std::string> Names() const;
  void Add(const ComponentType& type);

 private:
  std::map<std::string, const ComponentType*> byName_;
};

template <class T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = T::kTypeName;
    t.type = typeid(T);
    t.create = [] { return std::unique_ptr<Component>(new T()); };
    std::apply(
        [&](const auto&... f) {
          (([&] {
             using M = std::decay_t<decltype(std::declval<T&>().*(f.member))>;
             auto member = f.member;
             FieldInfo info;
             info.name = f.name;
             info.write = [member](const Component& c, WriteContext& ctx) {
               return FieldTraits<M>::Write(static_cast<const T&>(c).*member, ctx);
             };
             info.read = [member](Component& c, const Json& j, ReadContext& ctx) {
               return FieldTraits<M>::Read(j, static_cast<T&>(c).*member, ctx);
             };
             info.copy = [member](Component& d, const Component& s, const CopyMap& map) {
               FieldTraits<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, map);
             };
             t.fields.push_back(std::move(info));
           }()),
           ...);
        },
        T::Fields());
    return t;
  }();
  return type;
}

template <class T>
void ComponentRegistry::Register() {
  Add(ComponentTypeOf<T>());
}

}  // namespace engine
