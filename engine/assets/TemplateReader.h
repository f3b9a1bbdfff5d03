#pragma once
// Object trees from data: templates ("<name>.template.json") and the roots of scene files.
//
//   {"format": "vantora-template", "version": 1, "name": "fox_Obj", "root": OBJECT}
//
//   OBJECT = {"name": "...", "id": "pieces", "tag": "Untagged", "layer": 0, "active": true,
//             "transform": {"position": [x,y,z], "rotation": [x,y,z,w] | "euler": [x,y,z], "scale": [x,y,z]},
//             "components": [{"type": "BoxCollider", "enabled": true, "fields": {"size": [1, 1, 0.1]}}],
//             "children": [OBJECT, ...]}
//
// Every key but "name" is optional. Fields are read by name through the component registry, strictly: an
// unknown key anywhere is an error. An object reference is {"id": "pieces"} (an object's "id", unique in the
// file) or {"path": "A/B"} (by names below the template root, "" for the root itself; in a scene the first
// segment names a root object). An asset reference is its name; it resolves through the resolver given.
// Any error is logged as "<origin>: <json path>: <message>" and yields nothing: no half-built tree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetResolver.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Reflect.h"

namespace engine {

inline constexpr const char* kTemplateFormat = "vantora-template";
inline constexpr const char* kSceneFormat = "vantora-scene";
inline constexpr int kTemplateFormatVersion = 1;

class TemplateReader {
 public:
  // Limits on outside data: a document's size and nesting, and how deep objects may sit inside each other.
  static constexpr size_t kMaxTextBytes = size_t{64} << 20;
  static constexpr int kMaxJsonDepth = 256;
  static constexpr int kMaxObjectDepth = 64;

  // `origin` names the file (or bundle and asset) in messages. Errors go to the log and, when given, `errors`.
  static std::shared_ptr<ObjectTemplate> ReadTemplate(const Json& document, const std::string& origin,
                                                      const AssetResolver& assets,
                                                      std::vector<std::string>* errors = nullptr);
  static std::shared_ptr<ObjectTemplate> ReadTemplateText(std::string_view text, const std::string& origin,
                                                          const AssetResolver& assets,
                                                          std::vector<std::string>* errors = nullptr);
  // Roots of one document sharing ids and paths (a scene). Empty on any error; `ok` tells an empty list apart.
  static std::vector<std::unique_ptr<GameObject>> ReadRoots(const Json& roots, const std::string& jsonPath,
                                                            const std::string& origin, const AssetResolver& assets,
                                                            bool& ok, std::vector<std::string>* errors = nullptr);
  // Parses text, logging a syntax error with the origin; a discarded value on failure.
  static Json ParseText(std::string_view text, const std::string& origin, std::vector<std::string>* errors = nullptr);
  // Logs errors (the first few in full) under `origin`; shared by the readers of data files.
  static void Report(const std::vector<std::string>& errors, const std::string& origin, std::string_view what);
};

}  // namespace engine
