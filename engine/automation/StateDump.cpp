/*
 * Walks the object tree depth first and builds one JSON object per scene object, children nested
 * inside their parent. Capture adds the scene header and picks the starting points, either one
 * root path or all the world's roots; CaptureObject does the recursion. Inactive objects are
 * included with their flags, while roots and children queued for destruction are left out.
 */
#include "engine/automation/StateDump.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// 1.23456 becomes 1.2346. A tiny negative such as -0.00001 rounds to -0, which would print
// differently from 0 and make equal states differ as text.
double Round(float v) {
  const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
  return r == 0 ? 0.0 : r;  // no "-0"
}

Json Vec(const Vec3& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

bool Wanted(const StateDumpOptions& o, const std::string& type) {
  return std::find(o.componentFields.begin(), o.componentFields.end(), type) != o.componentFields.end() ||
         std::find(o.componentFields.begin(), o.componentFields.end(), "*") != o.componentFields.end();
}

}  // namespace

Json StateDump::CaptureObject(const GameObject& object, const StateDumpOptions& options) {
  const Transform& t = object.GetTransform();
  Json o = Json::object();
  o["name"] = object.Name();
  o["tag"] = object.Tag();
  o["layer"] = object.Layer();
  o["active"] = object.ActiveSelf();
  o["activeInHierarchy"] = object.ActiveInHierarchy();
  o["position"] = Vec(t.Position());
  o["localPosition"] = Vec(t.LocalPosition());
  o["euler"] = Vec(t.EulerAngles());
  o["localScale"] = Vec(t.LocalScale());
  Json types = Json::array();
  Json fields = Json::object();
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    const std::string& type = c->Type().name;
    types.push_back(type);
    // With two components of one type, "components" lists the name twice, but "fields" is keyed by
    // type name and keeps the first one's values.
    if (Wanted(options, type) && !fields.contains(type)) {
      WriteContext ctx;
      Json f = c->Type().WriteFields(*c, ctx);
      // Written only when the component is off, so a missing "enabled" key means it is on. It
      // would replace a reflected field of that name.
      if (!c->IsEnabled()) f["enabled"] = false;
      fields[type] = std::move(f);
    }
  }
  o["components"] = std::move(types);
  // Interface elements: where they are on the screen, and what a label reads.
  if (const auto* rt = object.GetComponent<RectTransform>(); rt && rt->RootCanvas()) {
    const Vec4 r = rt->ScreenRect();
    o["screenRect"] = Json::array({Round(r.x), Round(r.y), Round(r.z), Round(r.w)});
  }
  if (const auto* label = object.GetComponent<Text>()) o["text"] = label->text;
  // "fields", "children", "text" and "screenRect" are left out when there is nothing to write;
  // "components" is present even if empty.
  if (!fields.empty()) o["fields"] = std::move(fields);
  Json children = Json::array();
  for (const auto& child : t.ChildrenStorage())
    if (!child->IsDestroyQueued()) children.push_back(CaptureObject(*child, options));
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

Json StateDump::Capture(const World& world, const StateDumpOptions& options) {
  Json out = Json::object();
  out["scene"] = world.ActiveSceneName();
  out["frame"] = world.GetTime().frameCount;
  out["time"] = std::round(world.GetTime().time * 1e4) / 1e4;
  Json objects = Json::array();
  if (!options.root.empty()) {
    const GameObject* root = world.FindByPath(options.root);
    if (!root) {
      // The scene, frame and time are already filled in, so a failed lookup still tells when it
      // happened.
      out["error"] = "no object \"" + options.root + "\"";
      out["objects"] = nullptr;
      return out;
    }
    objects.push_back(CaptureObject(*root, options));
  } else {
    for (const auto& r : world.Roots())
      if (!r->IsDestroyQueued()) objects.push_back(CaptureObject(*r, options));
  }
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace engine
