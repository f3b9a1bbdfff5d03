#pragma once
// A puzzle's assets from its baked picture: the object template "<puzzleUID>_Obj" and the picture mesh
// "<puzzleUID>" (the preview, also shown whole by the effects).
#include <string>
#include <vector>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/Reflect.h"
#include "game/bake/BakedFile.h"

namespace bundler {

class PuzzleTemplateWriter {
 public:
  // `configuration` is the Shardgram's Configuration record as JSON, written as given.
  static engine::Json WriteTemplate(const std::string& puzzleUID, const baker::BakedFile& baked,
                                    const engine::Json& configuration);
  // The flat picture: every piece's triangle at its in-plane position, one colour per vertex.
  static engine::MeshData PictureMesh(const baker::BakedFile& baked);
  // Both, plus nothing else, as bundle entries.
  static std::vector<engine::BundleEntry> Entries(const std::string& puzzleUID, const baker::BakedFile& baked,
                                                  const engine::Json& configuration);
  // The four effect materials (pieces, wireframe, unframe, glare) a pack bundle carries.
  static std::vector<engine::BundleEntry> EffectMaterials();
};

}  // namespace bundler
