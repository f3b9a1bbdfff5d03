// Stored records from outside (a store another program wrote, or a damaged one): the pack progress, the
// profile and the visit statistics, read from a store holding the input, then saved back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/content/GeneralSettings.h"
#include "game/content/PuzzleData.h"
#include "game/core/SaveController.h"
#include "game/core/UserProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::MemoryPrefStore store;
  store.SetString("pack_0", text);
  store.SetString(Vantora::SaveController::USER_PROFILE_DATA, text);
  Vantora::SaveController save(store);
  save.LoadUserProfileData();
  ShardgramTypeDefs::UserProfile::UserProgress progress;
  if (auto pack = save.LoadPackProgress("pack_0")) progress.packs.push_back(pack);
  ShardgramTypeDefs::Puzzles::PuzzleData puzzle;
  puzzle.packUID = "pack_0";
  puzzle.puzzleUID = "fuzz";
  save.SaveSolvedPuzzle(progress, puzzle, 2);
  (void)progress.GetSolvedAmount();
  std::string error;
  if (auto j = engine::ParseJsonText(text, error)) {
    ShardgramTypeDefs::Settings::GeneralSettings settings;
    engine::FromJsonValue(*j, settings);
  }
  return 0;
}
