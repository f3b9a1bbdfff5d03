/*
 * Loads the game's tuning and pack catalogue, then answers questions about them from memory.
 * InitializeCoroutine reads the settings, indexes the packs by UID and applies the vibration
 * choice; the getters then read GeneralSettings and PackInfos, with fixed fallbacks or null while
 * no settings are loaded. A separate group of helpers reads packaged resources and reads or writes
 * byte files under the persistent data folder.
 */
#include "game/content/ConfigManager.h"

#include <fstream>
#include <limits>

#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "engine/storage/TextEncoding.h"
#include "game/content/lumakit/Persistence.h"

namespace Vantora {

using ShardgramTypeDefs::Settings::AdSettings;
using ShardgramTypeDefs::Settings::Drag;
using ShardgramTypeDefs::Settings::TutorialSettings;

engine::Routine ConfigManager::InitializeCoroutine() {
  Init();
  // Must come before ApplyVibrationChoice, which takes its default from GeneralSettings when the
  // player has stored no choice.
  LoadSettings();
  BuildPackDictionary();
  ApplyVibrationChoice();
  co_await engine::NextFrame{};
}

// Clears the old record first and publishes the new one only after it has been read and capped, so
// an early return leaves GeneralSettings null and the getters on their fallbacks. A missing or
// empty resource returns without logging here; unreadable JSON is logged.
void ConfigManager::LoadSettings() {
  GeneralSettings.reset();
  auto bytes = LoadBytesFromResourcesData(SETTINGS_RESOURCE);
  if (!bytes) return;
  const std::string text =
      engine::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())).utf8;
  if (text.empty()) return;
  std::string error;
  const auto j = engine::ParseJsonText(text, error);
  auto settings = std::make_shared<GeneralSettingsRecord>();
  std::vector<std::string> errors;
  if (!j) errors.push_back(error);
  if (!j || !engine::FromJsonValue(*j, *settings, &errors)) {
    engine::Log::Error(std::string("ConfigManager: \"") + SETTINGS_RESOURCE +
                       "\" is not valid general settings JSON, using the fallbacks" +
                       (errors.empty() ? std::string() : ": " + errors.front()));
    return;
  }
  // Values up to 360 pass unchanged; 400 is logged and stored as 360.
  if (settings->normalDifficultySolutionCount > 360) {
    engine::Log::Error("ConfigManager: normalDifficultySolutionCount " +
                       std::to_string(settings->normalDifficultySolutionCount) + " is more than 360; using 360");
    settings->normalDifficultySolutionCount = 360;
  }
  GeneralSettings = std::move(settings);
}

// Starts from an empty dictionary, so a second call keeps no stale packs. Puzzles are stamped in
// place, which changes the shared catalogue objects too; a pack with a repeated UID is stamped and
// then left out of the dictionary.
void ConfigManager::BuildPackDictionary() {
  PackInfos = PackInfoDictionary();
  if (!PackData) {
    engine::Log::Warning("ConfigManager: no pack catalogue set, the pack dictionary is empty");
    return;
  }
  for (const auto& pack : PackData->PacksList) {
    if (!pack) continue;
    // A pack UID names its bundle file and its stored progress: one file name, or the pack is left out.
    if (!engine::IsSinglePathComponent(pack->packUID)) {
      engine::Log::Error("ConfigManager: pack UID \"" + engine::EscapeForLog(pack->packUID) +
                         "\" is not a single file name; the pack is left out of the catalogue");
      continue;
    }
    for (const auto& puzzle : pack->puzzles)
      if (puzzle) puzzle->packUID = pack->packUID;
    if (!PackInfos.Add(pack->packUID, pack))
      engine::Log::Error("ConfigManager: duplicate pack UID \"" + pack->packUID +
                         "\" in the catalogue, keeping the first");
  }
}

void ConfigManager::ApplyVibrationChoice() {
  GameContext& context = GameContext::Of(*GetWorld());
  const int32_t choice = context.Prefs().GetInt(VIBRATION_KEY, 0);
  // 0 means no stored choice, 2 means on and any other value means off.
  if (choice != 0) {
    context.SetVibrationOn(choice == 2);
  } else if (GeneralSettings) {
    context.SetVibrationOn(GeneralSettings->vibrationOn);
  } else {
    engine::Log::Error("ConfigManager: no general settings for the vibration default, vibration stays off");
    context.SetVibrationOn(false);
  }
}

float ConfigManager::GetFastSolutionSec() const { return GeneralSettings ? GeneralSettings->fastSolutionSec : 5.f; }

float ConfigManager::GetSolutionCheckFreq() const {
  return GeneralSettings ? GeneralSettings->solutionCheckingFrequency : 1.f;
}

// Levels below 3, or settings without a curve, give 0. With the curve's default values, level 3
// gives |sin(3) * 5| + 3 % 15, about 3.71 seconds.
float ConfigManager::GetMessTime(int lvlNum) const {
  if (GeneralSettings && lvlNum >= 3 && GeneralSettings->mpc) return GeneralSettings->mpc->GetMessTime(lvlNum);
  return 0.f;
}

// A stored angle of 0 counts as unset, because that is the curve's default, and becomes 30.
float ConfigManager::GetMessDeltaAngle() const {
  if (!GeneralSettings || !GeneralSettings->mpc || GeneralSettings->mpc->messDeltaAngle == 0.f) return 30.f;
  return GeneralSettings->mpc->messDeltaAngle;
}

// The configured triple is the settings' own shared object, so changing it changes the precision
// for everyone; the fallback is a new object on every call.
std::shared_ptr<CommonTypes::FloatTriple> ConfigManager::GetSolutionPrecision() const {
  if (GeneralSettings && GeneralSettings->defaultSolutionPrecision) return GeneralSettings->defaultSolutionPrecision;
  return std::make_shared<CommonTypes::FloatTriple>(5.f, 5.f, 10.f);
}

int ConfigManager::GetNumSolvedPzRateUsShowFirstTime() const {
  if (GeneralSettings) return GeneralSettings->numSolvedPzRateUsShowFirstTime;
  engine::Log::Error("ConfigManager: no general settings for the review prompt threshold, the prompt never shows");
  return std::numeric_limits<int>::max();
}

bool ConfigManager::IsShowPlayInMenu() const {
  if (GeneralSettings) return GeneralSettings->showPlayInMenu;
  engine::Log::Error("ConfigManager: no general settings for the menu play button, hiding it");
  return false;
}

// Null both when no settings are loaded, which is logged, and when they hold no ad record, which
// is not.
std::shared_ptr<AdSettings> ConfigManager::GetAdSettings() const {
  if (GeneralSettings) return GeneralSettings->ad;
  engine::Log::Error("ConfigManager: no general settings for the ad settings");
  return nullptr;
}

// The built-in values apply only when no settings are loaded; loaded settings hand out their own
// drag record, which is null if the JSON has none.
std::shared_ptr<Drag> ConfigManager::GetDragSettings() const {
  if (GeneralSettings) return GeneralSettings->drag;
  auto drag = std::make_shared<Drag>();
  drag->maxSpeed = 10.f;
  drag->deltaCoef = 10.f;
  drag->axisLock = 0;
  return drag;
}

std::shared_ptr<CommonTypes::StrPair> ConfigManager::BackColorPair() const {
  if (!GeneralSettings) return std::make_shared<CommonTypes::StrPair>();
  return std::make_shared<CommonTypes::StrPair>(GeneralSettings->topColor, GeneralSettings->bottomColor);
}

float ConfigManager::GetTimeLoaderBetween() const {
  return GeneralSettings ? GeneralSettings->timeLoaderBetween : 0.5f;
}

std::shared_ptr<TutorialSettings> ConfigManager::GetTutorSettings() const {
  if (GeneralSettings) return GeneralSettings->tutorial;
  engine::Log::Error("ConfigManager: no general settings for the tutorial settings");
  return nullptr;
}

uint16_t ConfigManager::GetNormalDifficultySolutionCount() const {
  return GeneralSettings ? GeneralSettings->normalDifficultySolutionCount : 0;
}

// An unknown pack, a negative index or one past the end gives null, and so does a null entry in
// the pack's list, so callers must check the result.
std::shared_ptr<ConfigManager::PuzzleData> ConfigManager::GetPuzzleByID(int Index, const std::string& Pack) const {
  const auto* pack = PackInfos.Find(Pack);
  if (!pack || Index < 0 || static_cast<size_t>(Index) >= pack->puzzles.size()) return nullptr;
  return pack->puzzles[static_cast<size_t>(Index)];
}

void ConfigManager::SetRateGameTime() {
  Lumakit::Persistence::SaveTimeToPersist(RATE_GAME_TIME_KEY, GameContext::Of(*GetWorld()).LocalNow());
}

LocalTime ConfigManager::GetRateGameTime() const {
  return Lumakit::Persistence::GetTimeFromPersistByKey(RATE_GAME_TIME_KEY);
}

// Without a current GameContext the base is empty, so "save" becomes the relative path
// "save.bytes".
std::filesystem::path ConfigManager::PersistentFilePath(const std::string& fileName) {
  GameContext* context = GameContext::Current();
  const std::filesystem::path base = context ? context->PersistentDataPath() : std::filesystem::path();
  return base / (fileName + ".bytes");
}

// An empty file gives an empty vector, while a missing or unopenable one gives nullopt.
std::optional<std::vector<uint8_t>> ConfigManager::LoadBytesFromPersistentData(const std::string& fileName) {
  const auto path = PersistentFilePath(fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<uint8_t>> ConfigManager::LoadBytesFromResourcesData(const std::string& fileName) {
  GameContext* context = GameContext::Current();
  if (!context) return std::nullopt;
  return context->Resources().LoadBytes(fileName);
}

std::optional<std::string> ConfigManager::LoadTextResource(const std::string& name) {
  GameContext* context = GameContext::Current();
  if (!context) return std::nullopt;
  return context->Resources().LoadText(name);
}

bool ConfigManager::SaveBytesToFile(const std::string& name, const std::vector<uint8_t>& data) {
  const auto path = PersistentFilePath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A failed open skips the write and ends up here too, since both leave the stream in a failed
  // state.
  if (!out) {
    engine::Log::Error("ConfigManager: could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace Vantora
