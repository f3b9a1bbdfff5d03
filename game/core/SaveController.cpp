#include "game/core/SaveController.h"

#include "engine/core/Reflect.h"
#include "engine/log/Log.h"

namespace Vantora {

using ShardgramTypeDefs::UserProfile::PackProgress;
using ShardgramTypeDefs::UserProfile::PuzzleProgress;
using ShardgramTypeDefs::UserProfile::UserProfileData;
using ShardgramTypeDefs::UserProfile::UserProgress;

namespace {

// Reads `text` as a T; wrong JSON or the wrong shape is logged and gives null.
template <class T>
std::shared_ptr<T> ReadStored(const std::string& key, const std::string& text) {
  const engine::Json j = engine::Json::parse(text, nullptr, false);
  auto out = std::make_shared<T>();
  std::vector<std::string> errors;
  if (j.is_discarded() || !j.is_object() || !engine::FromJsonValue(j, *out, &errors)) {
    engine::Log::Error("SaveController: stored value of \"" + key + "\" is not a " + T::kTypeName +
                       (errors.empty() ? std::string() : " (" + errors.front() + ")") + ", ignoring it");
    return nullptr;
  }
  return out;
}

}  // namespace

void SaveController::SaveUserProfileData(const UserProfileData& data) {
  store_.SetString(USER_PROFILE_DATA, engine::ToJsonText(data));
}

std::shared_ptr<UserProfileData> SaveController::LoadUserProfileData() const {
  const std::string text = store_.GetString(USER_PROFILE_DATA);
  if (text.empty()) return nullptr;
  return ReadStored<UserProfileData>(USER_PROFILE_DATA, text);
}

std::shared_ptr<PackProgress> SaveController::LoadPackProgress(const std::string& packUID) const {
  const std::string text = store_.GetString(packUID);
  if (text.empty()) return nullptr;
  auto pack = ReadStored<PackProgress>(packUID, text);
  if (pack) std::erase(pack->puzzles, nullptr);
  return pack;
}

bool SaveController::SaveSolvedPuzzle(UserProgress& progress, const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle,
                                      uint8_t difficulty) {
  auto pack = progress.GetPackProgress(puzzle.packUID);
  if (!pack) {
    pack = std::make_shared<PackProgress>();
    pack->packUID = puzzle.packUID;
    progress.packs.push_back(pack);
  }
  std::shared_ptr<PuzzleProgress> record;
  for (const auto& p : pack->puzzles)
    if (p && p->puzzleUID == puzzle.puzzleUID) {
      record = p;
      break;
    }
  const bool firstSolve = !record;
  if (firstSolve) {
    record = std::make_shared<PuzzleProgress>();
    record->puzzleUID = puzzle.puzzleUID;
    pack->puzzles.push_back(record);
  }
  record->difficulty = difficulty;
  store_.SetString(puzzle.packUID, engine::ToJsonText(*pack));
  return firstSolve;
}

}  // namespace Vantora
