/*
 * Writes, reads and copies components by walking their type's field list and calling the functions
 * stored with each field. The registry maps type names to descriptions it does not own, so a
 * registered description must outlive its use there.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

Json WriteContext::ObjectRef(const GameObject* object) { return object ? Json(object->Name()) : Json(nullptr); }

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

Json ComponentType::WriteFields(const Component& c, WriteContext& ctx) const {
  Json o = Json::object();
  for (const auto& f : fields) o[f.name] = f.write(c, ctx);
  return o;
}

bool ComponentType::ReadFields(Component& c, const Json& fieldsObject, ReadContext& ctx) const {
  if (!fieldsObject.is_object()) {
    ctx.Error("expected an object of fields");
    return false;
  }
  bool ok = true;
  for (auto it = fieldsObject.begin(); it != fieldsObject.end(); ++it) {
    const std::string saved = ctx.path;
    // Restored at the end of each pass; otherwise keys "a" and "b" would give ".a.b" for the
    // second instead of ".b".
    ctx.path += "." + it.key();
    if (const FieldInfo* f = FindField(it.key())) {
      // The read stands before `&& ok` so that later fields are still read after one has failed.
      ok = f->read(c, *it, ctx) && ok;
    } else if (ctx.strict) {
      ctx.Error("unknown field \"" + it.key() + "\" of " + name);
      ok = false;
    }
    ctx.path = saved;
  }
  return ok;
}

void ComponentType::CopyFields(Component& dst, const Component& src, const CopyMap& map) const {
  for (const auto& f : fields) f.copy(dst, src, map);
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(const ComponentType& type) {
  auto [it, inserted] = byName_.emplace(type.name, &type);
  // emplace keeps the first entry, so on a clash the earlier type stays; adding the same type
  // again is silent.
  if (!inserted && it->second->type != type.type) Log::Error("Two component types named " + type.name);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [n, t] : byName_) names.push_back(n);
  return names;
}

}  // namespace engine
