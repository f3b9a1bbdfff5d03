/*
 * Supplies the gallery's data calls from the game's managers. The callbacks made by FromGame
 * capture nothing and look their manager up on each call, so they can be created before the
 * managers exist. WithDefaults completes a partly filled set with them, which lets a caller
 * replace a single source.
 */
#include "game/ui/gallery/GallerySources.h"

#include "game/assets/AssetsManager.h"
#include "game/core/Game.h"

namespace Vantora {

GallerySources GallerySources::FromGame() {
  GallerySources s;
  s.Catalogue = []() -> const PackInfoDictionary* {
    return Game::Exist() ? &Game::Instance()->PackInfoDict() : nullptr;
  };
  s.Progress = []() -> std::shared_ptr<ShardgramTypeDefs::UserProfile::UserProgress> {
    return Game::Exist() ? Game::Instance()->UserProgress() : nullptr;
  };
  // -1 means there is no Game to ask, which keeps it apart from a real count of 0.
  s.NumSolvedPuzzles = []() -> int64_t { return Game::Exist() ? Game::Instance()->NumSolvedPuzzles() : -1; };
  s.PuzzleMesh = [](const std::string& puzzleUID, const std::string& packUID) -> std::shared_ptr<engine::Mesh> {
    return AssetsManager::Exist() ? AssetsManager::Instance()->GetPuzzleMeshFromBundle(puzzleUID, packUID) : nullptr;
  };
  s.Sprite = [](const std::string& name) -> std::shared_ptr<engine::Sprite> {
    if (!AssetsManager::Exist() || name.empty()) return nullptr;
    return AssetsManager::Instance()->GetPrefabFromAssetBundle<engine::Sprite>(
        StreamingAssetsHandler::GENERAL_UI_BUNDLE, name);
  };
  // Without an asset manager nothing can be downloaded either: every pack shows its buttons.
  s.IsPackRegistered = [](const std::string& packUID) {
    // With no asset manager this answers true while IsPackArriving answers false, so a pack is
    // never left waiting.
    return !AssetsManager::Exist() || AssetsManager::Instance()->HasAssetBundleDownloaded(packUID);
  };
  s.IsPackArriving = [](const std::string& packUID) {
    return AssetsManager::Exist() && AssetsManager::Instance()->IsBundleArriving(packUID);
  };
  s.PackBundleUrl = [](const std::string& packUID) -> std::string {
    if (!AssetsManager::Exist()) return {};
    const AssetBundlesDownloadHandler* downloader = AssetsManager::Instance()->AssetBundlesDownloadHandler();
    // The UID is appended as it is, so the path must bring its own separator: "base/" and "p1"
    // give "base/p1".
    return downloader ? downloader->BundlesPath() + packUID : std::string();
  };
  return s;
}

GallerySources GallerySources::WithDefaults() const {
  GallerySources d = FromGame();
  GallerySources s = *this;
  // These tests ask whether a callback is set, not what it returns: one that yields null is kept.
  if (!s.Catalogue) s.Catalogue = d.Catalogue;
  if (!s.Progress) s.Progress = d.Progress;
  if (!s.NumSolvedPuzzles) s.NumSolvedPuzzles = d.NumSolvedPuzzles;
  if (!s.PuzzleMesh) s.PuzzleMesh = d.PuzzleMesh;
  if (!s.Sprite) s.Sprite = d.Sprite;
  if (!s.IsPackRegistered) s.IsPackRegistered = d.IsPackRegistered;
  if (!s.IsPackArriving) s.IsPackArriving = d.IsPackArriving;
  if (!s.PackBundleUrl) s.PackBundleUrl = d.PackBundleUrl;
  return s;
}

}  // namespace Vantora
