/*
 * Converts progress and profile records to and from JSON text in a key-value store. Both loaders
 * go through ReadStored, which salvages what it can from a damaged record and sets the original
 * text aside. Saving a solve changes the UserProgress in memory first and then rewrites that
 * pack's whole record from it, whereas forgetting a puzzle edits the memory copy and the stored
 * record separately.
 */
#include "game/core/SaveController.h"

#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"
#include "engine/log/Log.h"

namespace Vantora {

using ShardgramTypeDefs::UserProfile::PackProgress;
using ShardgramTypeDefs::UserProfile::PuzzleProgress;
using ShardgramTypeDefs::UserProfile::UserProfileData;
using ShardgramTypeDefs::UserProfile::UserProgress;

namespace {

// Stored records are small; anything this large or deep was not written by us.
constexpr engine::JsonLimits kStoredLimits{size_t{4} << 20, 32};

std::string Quoted(const std::string& key) { return "\"" + engine::EscapeForLog(key) + "\""; }

}  // namespace

// Has three outcomes: a record read without errors is returned as it is, one with some bad fields
// is returned with defaults in their place, and one that cannot be read gives null. The last two
// also write a copy to the store, which a const method can do because store_ is a reference.
template <class T>
std::shared_ptr<T> SaveController::ReadStored(const std::string& key, const std::string& text) const {
  std::string error;
  const auto j = engine::ParseJsonText(text, error, kStoredLimits);
  auto out = std::make_shared<T>();
  std::vector<std::string> errors;
  const bool readable = j && engine::FromStoredJsonValue(*j, *out, errors);
  if (readable && errors.empty()) return out;
  // Kept aside before the next save can overwrite the key, so what could not be read is never lost.
  std::string aside = key + ".unreadable";
  // Looks for a key that is free or already holds this same text. If "K.unreadable" holds a
  // different text, "K.unreadable-2" is tried next. Loading the same damaged record again finds
  // its earlier copy and adds no other.
  for (int n = 2; store_.HasKey(aside) && store_.GetString(aside) != text && n < 100; ++n) {
    aside = key + ".unreadable-" + std::to_string(n);
  }
  if (store_.GetString(aside) != text) store_.SetString(aside, text);
  if (readable) {
    for (const auto& e : errors) {
      engine::Log::Error("SaveController: stored value of " + Quoted(key) + ": " + engine::EscapeForLog(e));
    }
    engine::Log::Error("SaveController: kept the readable part of " + Quoted(key) + "; the stored text is under " +
                       Quoted(aside));
    return out;
  }
  error = j ? "not a " + std::string(T::kTypeName) : "not JSON: " + error;
  engine::Log::Error("SaveController: stored value of " + Quoted(key) + " cannot be read (" +
                     engine::EscapeForLog(error) + "); kept it under " + Quoted(aside) + " and ignored it");
  return nullptr;
}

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
  if (pack) {
    // Null entries are dropped, so users of a loaded pack need not expect them.
    std::erase(pack->puzzles, nullptr);
    pack->packUID = packUID;  // the key is what the record is found and stored under
  }
  return pack;
}

bool SaveController::SaveSolvedPuzzle(UserProgress& progress, const ShardgramTypeDefs::Puzzles::PuzzleData& puzzle,
                                      uint8_t difficulty) {
  auto pack = progress.GetPackProgress(puzzle.packUID);
  if (!pack) {
    pack = std::make_shared<PackProgress>();
    pack->packUID = puzzle.packUID;
    // The pack is shared with `progress`, so the changes made to it below show up there too.
    progress.packs.push_back(pack);
  }
  std::shared_ptr<PuzzleProgress> record;
  for (const auto& p : pack->puzzles)
    if (p && p->puzzleUID == puzzle.puzzleUID) {
      record = p;
      break;
    }
  // Decided before the record is created, since afterwards the two cases look the same. A repeat
  // solve keeps its place in the list and only updates the difficulty.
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

void SaveController::ForgetPuzzle(UserProgress* progress, const std::string& packUID, const std::string& puzzleUID) {
  auto drop = [&](PackProgress& pack) {
    // Null entries are removed along with the puzzle.
    std::erase_if(pack.puzzles, [&](const auto& p) { return !p || p->puzzleUID == puzzleUID; });
  };
  if (progress) {
    if (const auto pack = progress->GetPackProgress(packUID)) drop(*pack);
  }
  // Read afresh from the store, so this works without a `progress`, as when MyPictures::Remove
  // passes null.
  const auto stored = LoadPackProgress(packUID);
  if (!stored) return;
  drop(*stored);
  // Watched ads count as progress of their own: a pack with no solves left but adsWatched at 3
  // keeps its record.
  if (stored->puzzles.empty() && stored->adsWatched == 0) {
    store_.DeleteKey(packUID);
  } else {
    store_.SetString(packUID, engine::ToJsonText(*stored));
  }
}

}  // namespace Vantora
