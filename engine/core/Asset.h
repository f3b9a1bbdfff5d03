#pragma once
// Base of loaded, shareable resources (meshes, materials, textures, clips, object templates, texts).
// Scene data refers to assets by name; they are held by shared_ptr and never copied with objects.
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

}  // namespace engine
