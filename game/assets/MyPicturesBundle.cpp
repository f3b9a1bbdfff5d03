/*
 * Turns the stored pictures into a bundle and, separately, into the catalogue entry that lists
 * them. Build passes each baked picture and the configuration to the template writer, then encodes
 * all entries and loads them from memory. Build, Empty and MakePack use the same pack UID, which
 * ties the bundle to its catalogue entry.
 */
#include "game/assets/MyPicturesBundle.h"

#include "engine/assets/BundleFile.h"
#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "game/bake/PuzzleTemplateWriter.h"

namespace Vantora {

engine::Json MyPicturesBundle::LoadConfiguration(const engine::PackagedResources& resources) {
  // This text reaches the log when the resource has no text, because the parser that receives
  // error is then not called.
  std::string error = "missing";
  const std::optional<std::string> text = resources.LoadText(CONFIG_RESOURCE);
  std::optional<engine::Json> doc;
  if (text) doc = engine::ParseJsonText(*text, error, engine::JsonLimits{size_t{1} << 20, 16});
  // The order matters: doc is dereferenced only once it is known to hold a value, and "default" is
  // looked up only in an object.
  if (!doc || !doc->is_object() || !doc->contains("default") || !(*doc)["default"].is_object()) {
    engine::Log::Error(std::string("My pictures: no puzzle configuration in ") + CONFIG_RESOURCE + " (" + error +
                       "); the puzzles use the defaults");
    return engine::Json::object();
  }
  return (*doc)["default"];
}

std::shared_ptr<engine::AssetBundle> MyPicturesBundle::Build(const MyPictures& store,
                                                             const engine::Json& configuration) {
  std::vector<engine::BundleEntry> entries = bundler::PuzzleTemplateWriter::EffectMaterials();
  size_t puzzles = 0;
  for (const MyPicture& p : store.Pictures()) {
    const std::optional<baker::BakedFile> baked = store.LoadBaked(p.uid);
    if (!baked) continue;
    for (auto& e : bundler::PuzzleTemplateWriter::Entries(p.uid, *baked, configuration))
      entries.push_back(std::move(e));
    ++puzzles;
  }
  // Puzzles are counted apart because entries already holds the effect materials, so its size does
  // not tell whether a picture was added.
  if (puzzles == 0) return nullptr;
  return engine::AssetBundle::LoadFromMemory(engine::BundleFile::Encode(std::move(entries)), MyPictures::PACK_UID);
}

std::shared_ptr<engine::AssetBundle> MyPicturesBundle::Empty() {
  return engine::AssetBundle::LoadFromMemory(
      engine::BundleFile::Encode(bundler::PuzzleTemplateWriter::EffectMaterials()), MyPictures::PACK_UID);
}

// Works from the store's list without loading baked files, so a picture that Build skips is still
// listed here.
std::shared_ptr<ShardgramTypeDefs::Puzzles::PackInfo> MyPicturesBundle::MakePack(const MyPictures& store) {
  using ShardgramTypeDefs::Puzzles::PuzzlePlayConditions;
  auto pack = std::make_shared<ShardgramTypeDefs::Puzzles::PackInfo>();
  pack->packUID = MyPictures::PACK_UID;
  pack->playCond = PuzzlePlayConditions::FREE;
  for (const MyPicture& p : store.Pictures()) {
    auto puzzle = std::make_shared<ShardgramTypeDefs::Puzzles::PuzzleData>();
    puzzle->puzzleUID = p.uid;
    puzzle->packUID = MyPictures::PACK_UID;
    puzzle->playCond = PuzzlePlayConditions::FREE;
    pack->puzzles.push_back(std::move(puzzle));
  }
  return pack;
}

}  // namespace Vantora
