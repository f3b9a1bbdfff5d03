/*
 * Builds detached object trees from JSON in two passes. TreeBuilder first creates objects and
 * components, notes ids and queues each component's fields; the queued fields are read afterwards,
 * so a reference may point forward in the document. Builder and field readers share one
 * TreeReadContext, which holds the lookup tables and the error list. ReadRoots and ReadTemplate
 * must fill its roots between the two passes, and a single recorded error makes them discard what
 * was built.
 */
#include "engine/assets/TemplateReader.h"

#include <map>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Caps the log only; the caller's error list still receives everything.
constexpr size_t kErrorsLoggedInFull = 10;

// Resolves references against the trees being built; asset names go to the caller's resolver.
class TreeReadContext : public ReadContext {
 public:
  explicit TreeReadContext(const AssetResolver& assets) : assets_(assets) { strict = true; }

  GameObject* ResolveObject(const Json& ref) override {
    // Exactly one key is allowed, so an object giving both "id" and "path" resolves to nothing.
    if (!ref.is_object() || ref.size() != 1) return nullptr;
    if (auto it = ref.find("id"); it != ref.end() && it->is_string()) {
      auto found = ids.find(it->get<std::string>());
      return found == ids.end() ? nullptr : found->second;
    }
    if (auto it = ref.find("path"); it != ref.end() && it->is_string()) return FindPath(it->get<std::string>());
    return nullptr;
  }

  std::shared_ptr<Asset> ResolveAsset(const std::type_info& type, const std::string& name) override {
    // An empty resolver is allowed: asset names then resolve to null.
    return assets_ ? assets_(type, name) : nullptr;
  }

  // Plain pointers into trees that the builder's caller owns, usable only while those trees live.
  std::map<std::string, GameObject*> ids;
  std::vector<GameObject*> roots;
  // Chooses how FindPath reads a path: below the single root, or with a root's name as first
  // segment.
  bool scene = false;

 private:
  GameObject* FindPath(const std::string& path) {
    if (roots.empty()) return nullptr;
    if (!scene) {
      if (path.empty()) return roots.front();
      Transform* t = roots.front()->GetTransform().Find(path);
      return t ? &t->Owner() : nullptr;
    }
    // In a scene "A/B/C" splits into root "A" and the remainder "B/C". Without a slash, find gives
    // npos and substr takes the whole path as the root's name.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->Name() != first) continue;
      if (slash == std::string::npos) return r;
      Transform* t = r->GetTransform().Find(std::string_view(path).substr(slash + 1));
      // The first root with a matching name decides: if the rest is not found below it, later
      // roots of the same name are not tried.
      return t ? &t->Owner() : nullptr;
    }
    return nullptr;
  }

  // Held by reference, so the resolver must outlive the context.
  const AssetResolver& assets_;
};

// Work left for the second pass. The component belongs to the tree and the fields point into the
// source document, so both must stay alive until ReadAllFields has run.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* fields;
  std::string path;
};

class TreeBuilder {
 public:
  explicit TreeBuilder(TreeReadContext& ctx) : ctx_(ctx) {}

  // Returns null only for a non-object or excessive depth. Other faults are recorded and building
  // goes on, so one read can report many; a non-null result therefore does not mean success, and
  // the caller must look at the error list.
  std::unique_ptr<GameObject> Build(const Json& j, const std::string& path, int depth = 0) {
    if (!j.is_object()) return Fail(path, "expected an object"), nullptr;
    // Bounds the recursion. The root has depth 0, so with a limit of 64 an object at depth 64 is
    // still built and one at 65 is refused.
    if (depth > TemplateReader::kMaxObjectDepth) {
      return Fail(path, "objects nested more than " + std::to_string(TemplateReader::kMaxObjectDepth) + " levels deep"),
             nullptr;
    }
    static const std::set<std::string> kKeys = {"name",   "id",        "tag",        "layer",
                                                "active", "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kKeys.count(it.key())) Fail(path, "unknown key \"" + it.key() + "\"");

    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) Fail(path + ".name", "expected the object's name as a string");
    // A missing name still gives an object, with an empty name, so that the rest of its data is
    // checked too.
    auto object = GameObject::CreateDetached(name != j.end() && name->is_string() ? name->get<std::string>() : "");

    // Ids go into one map for the whole context, so they must be unique across all roots of a
    // scene, not just within one tree. On a duplicate, emplace leaves the first owner in place.
    if (auto it = j.find("id"); it != j.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) {
        Fail(path + ".id", "expected a non-empty string");
      } else if (!ctx_.ids.emplace(it->get<std::string>(), object.get()).second) {
        Fail(path + ".id", "id \"" + it->get<std::string>() + "\" is used twice");
      }
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        object->SetTag(it->get<std::string>());
      else
        Fail(path + ".tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
      // The range is tested in 64 bits before narrowing to int; 4294967297 is refused here instead
      // of turning into layer 1.
      if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32)
        object->SetLayer(it->get<int>());
      else
        Fail(path + ".layer", "expected an integer 0..31");
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(*it, path + ".transform", *object);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, path + ".components", *object);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Fail(path + ".children", "expected an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          // A child that comes back null has already recorded its error; its siblings are still
          // read.
          if (auto child = Build((*it)[i], path + ".children[" + std::to_string(i) + "]", depth + 1)) {
            object->AddChild(std::move(child));
          }
        }
      }
    }
    // Last, so children compute their hierarchy flag against the final value.
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        object->SetActive(it->get<bool>());
      else
        Fail(path + ".active", "expected a boolean");
    }
    return object;
  }

  // Second pass: fields, now that every object and component a reference may name exists.
  void ReadAllFields() {
    for (const PendingFields& p : pending_) {
      // Tells the context which component's fields are being read, so that errors can be placed.
      ctx_.path = p.path;
      p.type->ReadFields(*p.component, *p.fields, ctx_);
    }
    ctx_.path.clear();
  }

 private:
  // Recording an error is what fails the whole read; there are no warnings.
  void Fail(const std::string& path, const std::string& message) { ctx_.errors.push_back(path + ": " + message); }

  void ReadTransform(const Json& j, const std::string& path, GameObject& object) {
    if (!j.is_object()) return Fail(path, "expected an object");
    Transform& t = object.GetTransform();
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Set before the field traits run, because they receive only the context and not the path.
      ctx_.path = path + "." + it.key();
      if (it.key() == "position") {
        Vec3 v;
        if (FieldTraits<Vec3>::Read(*it, v, ctx_)) t.SetLocalPosition(v);
      } else if (it.key() == "scale") {
        Vec3 v;
        if (FieldTraits<Vec3>::Read(*it, v, ctx_)) t.SetLocalScale(v);
      } else if (it.key() == "euler") {
        Vec3 v;
        if (FieldTraits<Vec3>::Read(*it, v, ctx_)) t.SetLocalEulerAngles(v);
      } else if (it.key() == "rotation") {
        Quat q;
        // Scales the input to unit length, so [0, 0, 0, 2] is stored as [0, 0, 0, 1].
        if (FieldTraits<Quat>::Read(*it, q, ctx_)) t.SetLocalRotation(glm::normalize(q));
      } else {
        Fail(path, "unknown key \"" + it.key() + "\"");
      }
    }
    ctx_.path.clear();
    // The loop has applied both by now, the later one overwriting the earlier, so the pair is
    // refused rather than left to key order.
    if (j.contains("euler") && j.contains("rotation")) Fail(path, "give either \"rotation\" or \"euler\", not both");
  }

  void ReadComponents(const Json& j, const std::string& path, GameObject& object) {
    if (!j.is_array()) return Fail(path, "expected an array");
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& c = j[i];
      const std::string cpath = path + "[" + std::to_string(i) + "]";
      if (!c.is_object()) {
        Fail(cpath, "expected an object");
        // Skips just this entry; the index still advances, so later paths match positions in the
        // document.
        continue;
      }
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
          Fail(cpath, "unknown key \"" + it.key() + "\"");
      auto typeName = c.find("type");
      if (typeName == c.end() || !typeName->is_string()) {
        Fail(cpath + ".type", "expected the component's type name");
        continue;
      }
      const ComponentType* type = ComponentRegistry::Get().Find(typeName->get<std::string>());
      if (!type) {
        Fail(cpath + ".type", "unknown component \"" + typeName->get<std::string>() + "\"");
        continue;
      }
      // Added now with its fields unread, so that references read in the second pass can already
      // find it.
      Component* component = object.AddComponent(*type);
      if (auto en = c.find("enabled"); en != c.end()) {
        if (en->is_boolean())
          component->SetEnabled(en->get<bool>());
        else
          Fail(cpath + ".enabled", "expected a boolean");
      }
      // Stores the address of the value inside the document, not a copy.
      if (auto f = c.find("fields"); f != c.end()) pending_.push_back({component, type, &*f, cpath + ".fields"});
    }
  }

  TreeReadContext& ctx_;
  std::vector<PendingFields> pending_;
};

void CopyErrors(const std::vector<std::string>& from, std::vector<std::string>* to) {
  if (to) to->insert(to->end(), from.begin(), from.end());
}

}  // namespace

void TemplateReader::Report(const std::vector<std::string>& errors, const std::string& origin, std::string_view what) {
  for (size_t i = 0; i < errors.size() && i < kErrorsLoggedInFull; ++i) Log::Error(origin + ": " + errors[i]);
  // With 12 errors, ten are logged in full, then "2 more errors", then the closing line with the
  // total of 12.
  if (errors.size() > kErrorsLoggedInFull)
    Log::Error(origin + ": " + std::to_string(errors.size() - kErrorsLoggedInFull) + " more errors");
  Log::Error(std::string(what) + " " + origin + " not loaded: " + std::to_string(errors.size()) + " error" +
             (errors.size() == 1 ? "" : "s"));
}

Json TemplateReader::ParseText(std::string_view text, const std::string& origin, std::vector<std::string>* errors) {
  std::string error;
  if (auto j = ParseJsonText(text, error, JsonLimits{kMaxTextBytes, kMaxJsonDepth})) return std::move(*j);
  const std::string message = "not valid JSON: " + error;
  CopyErrors({message}, errors);
  Log::Error(origin + ": " + message);
  // Callers test is_discarded; a null value would not do as the failure mark, since null is valid
  // JSON.
  return Json(Json::value_t::discarded);
}

std::vector<std::unique_ptr<GameObject>> TemplateReader::ReadRoots(const Json& roots, const std::string& jsonPath,
                                                                   const std::string& origin,
                                                                   const AssetResolver& assets, bool& ok,
                                                                   std::vector<std::string>* errors) {
  TreeReadContext ctx(assets);
  // Must be set before fields are read, as path references are resolved then.
  ctx.scene = true;
  TreeBuilder builder(ctx);
  std::vector<std::unique_ptr<GameObject>> out;
  if (!roots.is_array()) {
    ctx.errors.push_back(jsonPath + ": expected an array of objects");
  } else {
    try {
      for (size_t i = 0; i < roots.size(); ++i) {
        if (auto o = builder.Build(roots[i], jsonPath + "[" + std::to_string(i) + "]")) {
          // Taken before ownership moves to the output list; moving the unique_ptr leaves the
          // object's address unchanged.
          ctx.roots.push_back(o.get());
          out.push_back(std::move(o));
        }
      }
      // Runs once all roots exist, so a field in the first root can refer to an object in the
      // last. It also runs after build errors, to report field faults in the same read.
      builder.ReadAllFields();
    } catch (const std::exception& e) {
      // An exception from either pass becomes an ordinary error, so it takes the same route of
      // report and discard.
      ctx.errors.push_back(jsonPath + ": " + e.what());
    }
  }
  // An empty array records no error, so it gives ok with an empty list.
  ok = ctx.errors.empty();
  if (!ok) {
    CopyErrors(ctx.errors, errors);
    Report(ctx.errors, origin, "Scene");
    out.clear();
  }
  return out;
}

std::shared_ptr<ObjectTemplate> TemplateReader::ReadTemplate(const Json& document, const std::string& origin,
                                                             const AssetResolver& assets,
                                                             std::vector<std::string>* errors) {
  TreeReadContext ctx(assets);
  std::unique_ptr<GameObject> root;
  if (!document.is_object()) {
    ctx.errors.push_back("(document): expected an object");
  } else {
    // Faults in the outer keys do not stop the root from being built, so both kinds are reported
    // together.
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "format" && it.key() != "version" && it.key() != "name" && it.key() != "root")
        ctx.errors.push_back("(document): unknown key \"" + it.key() + "\"");
    auto format = document.find("format");
    if (format == document.end() || *format != kTemplateFormat)
      ctx.errors.push_back(std::string("format: expected \"") + kTemplateFormat + "\"");
    auto version = document.find("version");
    if (version == document.end() || *version != kTemplateFormatVersion)
      ctx.errors.push_back("version: expected " + std::to_string(kTemplateFormatVersion));
    auto rootJson = document.find("root");
    if (rootJson == document.end()) {
      ctx.errors.push_back("root: missing");
    } else {
      try {
        TreeBuilder builder(ctx);
        root = builder.Build(*rootJson, "root");
        // May be null when Build refused the root. Nothing was queued in that case, so the second
        // pass has no reference to resolve.
        ctx.roots.push_back(root.get());
        builder.ReadAllFields();
      } catch (const std::exception& e) {
        ctx.errors.push_back(std::string("root: ") + e.what());
      }
    }
  }
  if (!ctx.errors.empty()) {
    CopyErrors(ctx.errors, errors);
    Report(ctx.errors, origin, "Template");
    return nullptr;
  }
  // The root is non-null here: each way of leaving it null has recorded an error and returned
  // above.
  auto tmpl = std::make_shared<ObjectTemplate>(std::move(root));
  auto name = document.find("name");
  // Without a string "name" in the document, the template takes its root object's name.
  tmpl->name = name != document.end() && name->is_string() ? name->get<std::string>() : tmpl->Root()->Name();
  return tmpl;
}

std::shared_ptr<ObjectTemplate> TemplateReader::ReadTemplateText(std::string_view text, const std::string& origin,
                                                                 const AssetResolver& assets,
                                                                 std::vector<std::string>* errors) {
  const Json doc = ParseText(text, origin, errors);
  // ParseText has already logged and copied the syntax error.
  if (doc.is_discarded()) return nullptr;
  return ReadTemplate(doc, origin, assets, errors);
}

}  // namespace engine
