#pragma once
// Where the gallery widgets read the catalogue, the stored progress, the solved count and the pack bundles.
// By default the game's managers; tests and benchmarks hand in their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "game/content/PackInfoDictionary.h"
#include "game/core/UserProgress.h"

namespace Vantora {

struct GallerySources {
  std::function<const PackInfoDictionary*()> Catalogue;
  std::function<std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress>()> Progress;
  std::function<int64_t()> NumSolvedPuzzles;
  // The small picture of a solved puzzle: its preview mesh from the pack's bundle.
  std::function<std::shared_ptr<engine::Mesh>(const std::string& puzzleUID, const std::string& packUID)> PuzzleMesh;
  // A sprite of the interface bundle by name (pack pictures, backgrounds).
  std::function<std::shared_ptr<engine::Sprite>(const std::string& name)> Sprite;
  // Whether the pack's bundle is registered (its buttons can show and play).
  std::function<bool(const std::string& packUID)> IsPackRegistered;
  // Whether the pack's packaged bundle is still on its way (its card waits instead of offering a download).
  std::function<bool(const std::string& packUID)> IsPackArriving;
  // Where the pack's bundle is on the content server (its size comes from a HEAD there); empty: size unknown.
  std::function<std::string(const std::string& packUID)> PackBundleUrl;

  // Game, AssetsManager: whatever exists when called.
  static GallerySources FromGame();
  // Every unset member filled from FromGame().
  GallerySources WithDefaults() const;
};

}  // namespace Vantora
