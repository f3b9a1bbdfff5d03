#pragma once
// The bundle "my_pictures", made in memory from the player's imported puzzles the way the build makes a
// pack's bundle: each puzzle's template "<uid>_Obj" and picture mesh "<uid>", and the effect materials.
#include <memory>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Reflect.h"
#include "engine/storage/PackagedResources.h"
#include "game/content/PackInfo.h"
#include "game/core/MyPictures.h"

namespace Vantora {

class MyPicturesBundle {
 public:
  static constexpr const char* CONFIG_RESOURCE = "puzzle_config.json";

  // The "default" Configuration of the packaged "puzzle_config.json"; an empty object (and a log line) when
  // it cannot be read, so the puzzles play with the records' own defaults.
  static engine::Json LoadConfiguration(const engine::PackagedResources& resources);
  // Every imported puzzle whose baked file reads; a damaged one is left out (logged by the store). Null
  // when there is none.
  static std::shared_ptr<engine::AssetBundle> Build(const MyPictures& store, const engine::Json& configuration);
  // The bundle with no puzzle yet (the effect materials only): the pack's section still shows, with its "+".
  static std::shared_ptr<engine::AssetBundle> Empty();
  // The catalogue's pack "my_pictures": one free puzzle per imported picture, newest last.
  static std::shared_ptr<ShardgramTypeDefs::Puzzles::PackInfo> MakePack(const MyPictures& store);
};

}  // namespace Vantora
