/*
 * InitializeCoroutine fills GeneralSettings and PackInfos, and the getters then read those members
 * without loading anything themselves. The loader templates stand apart from that state: they
 * fetch bytes or text by name, decode them into the requested type and return null or nullopt on
 * failure. Binary records can have a local override, whereas JSON comes from packaged resources
 * alone. PackData has to be assigned before initialization, or the dictionary stays empty.
 */
#pragma once
// Owns the general settings and the pack catalogue; every getter has a fixed fallback so play goes on when the
// settings resource is missing. Survives scene loads.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Routine.h"
#include "engine/log/Log.h"
#include "game/content/AManager.h"
#include "game/content/BinarySerializer.h"
#include "game/content/Drag.h"
#include "game/content/FloatTriple.h"
#include "game/content/GeneralSettings.h"
#include "game/content/JsonWrapper.h"
#include "game/content/PackInfoDictionary.h"
#include "game/content/PuzzlePacksSO.h"
#include "game/content/SettingsMeta.h"
#include "game/content/StrPair.h"
#include "game/platform/GameContext.h"

namespace Vantora {

class ConfigManager : public AManager<ConfigManager> {
 public:
  using GeneralSettingsRecord = ShardgramTypeDefs::Settings::GeneralSettings;
  using PuzzleData = ShardgramTypeDefs::Puzzles::PuzzleData;

  static constexpr const char* SETTINGS_RESOURCE = "GeneralSettingsJSON";
  static constexpr const char* VIBRATION_KEY = "VIBRATION";
  static constexpr const char* RATE_GAME_TIME_KEY = "RateGameTime";

  // Absent until InitializeCoroutine ran, and when the settings resource is missing or empty.
  std::shared_ptr<GeneralSettingsRecord> GeneralSettings;
  // Set on the scene object; never loaded by this class.
  std::shared_ptr<ShardgramTypeDefs::Puzzles::PuzzlePacksSO> PackData;
  // Holds the same PackInfo objects as PackData, minus null entries, rejected UIDs and later
  // duplicates.
  PackInfoDictionary PackInfos;

  // Settings, catalogue dictionary and the vibration switch; yields once before it ends.
  engine::Routine InitializeCoroutine();

  float GetFastSolutionSec() const;
  float GetSolutionCheckFreq() const;
  float GetMessTime(int lvlNum) const;
  float GetMessDeltaAngle() const;
  std::shared_ptr<CommonTypes::FloatTriple> GetSolutionPrecision() const;
  int GetNumSolvedPzRateUsShowFirstTime() const;
  bool IsShowPlayInMenu() const;
  std::shared_ptr<ShardgramTypeDefs::Settings::AdSettings> GetAdSettings() const;
  std::shared_ptr<ShardgramTypeDefs::Settings::Drag> GetDragSettings() const;
  std::shared_ptr<CommonTypes::StrPair> BackColorPair() const;
  float GetTimeLoaderBetween() const;
  std::shared_ptr<ShardgramTypeDefs::Settings::TutorialSettings> GetTutorSettings() const;
  uint16_t GetNormalDifficultySolutionCount() const;
  // Refers to the live member, so running InitializeCoroutine again replaces the contents and
  // invalidates iterators taken from it.
  const PackInfoDictionary& GetPPackInfoDict() const { return PackInfos; }
  std::shared_ptr<PuzzleData> GetPuzzleByID(int Index, const std::string& Pack) const;

  void SetRateGameTime();
  LocalTime GetRateGameTime() const;

  // ---- generic loaders ----
  template <class T>
  static std::shared_ptr<T> GetFromBinary(const std::vector<uint8_t>* byteArray) {
    if (!byteArray) return nullptr;
    // FromByteArray throws on bytes that do not decode but returns null for empty bytes or another
    // record type. Both end as null here, and only the exception is logged.
    try {
      return BinarySerializer::FromByteArray<T>(byteArray);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Failed to deserialize. Reason: ") + e.what());
      return nullptr;
    }
  }
  // A locally stored "<name>.bytes" overrides the packaged copy; an unreadable local copy falls back to it.
  template <class T>
  std::shared_ptr<T> LoadLocalSettingsFile(const CommonTypes::SettingsMeta& resMeta) const {
    auto bytes = LoadBytesFromPersistentData(resMeta.name);
    // Remembered before bytes is refilled, because only a failed local copy justifies a second
    // read; a packaged copy that failed would fail again.
    const bool local = bytes.has_value();
    if (!local) bytes = LoadBytesFromResourcesData(resMeta.name);
    auto result = GetFromBinary<T>(bytes ? &*bytes : nullptr);
    // An empty local file, or one holding another type, also lands here, since GetFromBinary gives
    // null for both.
    if (local && !result) {
      bytes = LoadBytesFromResourcesData(resMeta.name);
      result = bytes ? GetFromBinary<T>(&*bytes) : nullptr;
    }
    return result;
  }
  // A missing resource returns null silently, while unreadable text is logged. The record is
  // returned only after the whole conversion succeeds, so callers never get a partly filled one.
  template <class T>
  static std::shared_ptr<T> LoadJSONFromFile(const std::string& sName) {
    auto text = LoadTextResource(sName);
    if (!text) return nullptr;
    std::string error;
    const auto j = engine::ParseJsonText(*text, error);
    auto out = std::make_shared<T>();
    if (!j || !engine::FromJsonValue(*j, *out)) {
      engine::Log::Error("ConfigManager: resource \"" + sName + "\" is not valid JSON for " + T::kTypeName);
      return nullptr;
    }
    return out;
  }
  // The text is wrapped before parsing: [1,2] becomes {"Items":[1,2]}. The resource must therefore
  // be a bare array; nullopt means missing or unreadable, whereas an empty array gives an empty
  // vector.
  template <class T>
  static std::optional<std::vector<T>> LoadJSONArrayFromFile(const std::string& sName) {
    auto text = LoadTextResource(sName);
    if (!text) return std::nullopt;
    return JsonWrapper::FromJson<T>("{\"Items\":" + *text + "}");
  }
  // Writes `data` as the whole of "<persistent data>/<name>.bytes".
  static bool SaveBytesToFile(const std::string& name, const std::vector<uint8_t>& data);

  // The extension is added here, so pass the bare name: "abc" becomes "abc.bytes" under the
  // persistent data folder.
  static std::filesystem::path PersistentFilePath(const std::string& fileName);

  // Only PackData is reflected, since it is set on the scene object; the settings and the
  // dictionary are built at run time.
  REFLECT(ConfigManager, PackData)

 protected:
  // AManager::Init asks this before marking the owner persistent, which keeps the loaded state
  // across scene changes.
  bool DontDOnLoad() const override { return true; }

 private:
  static std::optional<std::vector<uint8_t>> LoadBytesFromPersistentData(const std::string& fileName);
  static std::optional<std::vector<uint8_t>> LoadBytesFromResourcesData(const std::string& fileName);
  static std::optional<std::string> LoadTextResource(const std::string& name);
  void LoadSettings();
  void BuildPackDictionary();
  void ApplyVibrationChoice();
};

}  // namespace Vantora
