#pragma once
// A scene as data: its name and root objects (the object format of TemplateReader.h).
//
//   {"format": "vantora-scene", "version": 1, "name": "Main", "roots": [OBJECT, ...]}
//
// Reading validates the whole scene once; every load of the scene builds fresh objects from the data, so
// references between roots point at the new objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetResolver.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace engine {

class World;

class SceneAsset : public Asset, public std::enable_shared_from_this<SceneAsset> {
 public:
  static std::shared_ptr<SceneAsset> Read(const Json& document, const std::string& origin, AssetResolver assets,
                                          std::vector<std::string>* errors = nullptr);
  static std::shared_ptr<SceneAsset> ReadText(std::string_view text, const std::string& origin, AssetResolver assets,
                                              std::vector<std::string>* errors = nullptr);

  const std::string& SceneName() const { return sceneName_; }
  // Adds the roots to `world`'s current scene. False (logged) when the data no longer builds, e.g. a
  // component type went away.
  bool BuildInto(World& world) const;
  // Registers the scene under its name; the builder keeps this asset alive.
  void RegisterWith(World& world);

 private:
  std::string sceneName_;
  std::string origin_;
  Json roots_;
  AssetResolver assets_;
};

}  // namespace engine
