#pragma once
// The state of a world as JSON, for scripts and reviewers:
//   {"scene", "frame", "time", "objects": [ {"name", "tag", "layer", "active", "activeInHierarchy",
//     "position", "localPosition", "euler", "localScale", "components": [type names],
//     "fields": {TypeName: {reflected fields}}, "children": [...]} ]}
// Fields are written only for the component types asked for ("*" asks for all). Positions and Euler angles
// (degrees, world) are rounded to 1e-4 so dumps of the same run compare equal as text.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class GameObject;
class World;

struct StateDumpOptions {
  std::vector<std::string> componentFields;  // type names, or "*"
  std::string root;                          // a path: dump only this subtree; empty for the whole scene
};

class StateDump {
 public:
  // Null "objects" entry and an "error" key when `root` does not resolve.
  static Json Capture(const World& world, const StateDumpOptions& options = {});
  static Json CaptureObject(const GameObject& object, const StateDumpOptions& options);
};

}  // namespace engine
