/*
 * Checks the settings and the pack catalogue that the manager holds, and its loaders for JSON and
 * binary files. The fixture writes an optional settings file, attaches the manager with a pack
 * list and runs its initialisation coroutine; the tests then read the getters, which give a stored
 * value or a fallback. Log capture shows which problems are reported. What initialisation reads,
 * such as the file, the packs or the stored vibration choice, must be in place before the
 * coroutine starts.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/ConfigManager.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace vantora_test;
using Vantora::ConfigManager;

class ConfigManagerTest : public ::testing::Test {
 protected:
  // A null settings pointer writes no file at all, while a pointer to text writes that text as it
  // is. The order matters: the file and PackData have to exist before the coroutine starts, and
  // the two world steps let it finish before a test looks at the result.
  ConfigManager& Init(const std::string* settings = nullptr, std::vector<std::shared_ptr<PackInfo>> packs = {}) {
    if (settings) w.Folder().Write("GeneralSettingsJSON.json", *settings);
    config = w.world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    config->PackData->PacksList = std::move(packs);
    config->StartRoutine(config->InitializeCoroutine());
    w.Steps(2);
    return *config;
  }
  GameTestWorld w;
  ConfigManager* config = nullptr;
};

TEST_F(ConfigManagerTest, EveryFallbackWithoutSettings) {
  ConfigManager& c = Init();
  EXPECT_EQ(c.GeneralSettings, nullptr);
  EXPECT_EQ(c.GetFastSolutionSec(), 5.f);
  EXPECT_EQ(c.GetSolutionCheckFreq(), 1.f);
  for (int level : {0, 2, 3, 14, 100}) EXPECT_EQ(c.GetMessTime(level), 0.f);
  EXPECT_EQ(c.GetMessDeltaAngle(), 30.f);
  auto p1 = c.GetSolutionPrecision();
  auto p2 = c.GetSolutionPrecision();
  EXPECT_NE(p1, p2);  // a new object on every call
  EXPECT_EQ(p1->x, 5.f);
  EXPECT_EQ(p1->y, 5.f);
  EXPECT_EQ(p1->z, 10.f);
  auto drag = c.GetDragSettings();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->maxSpeed, 10.f);
  EXPECT_EQ(drag->deltaCoef, 10.f);
  EXPECT_EQ(drag->axisLock, 0);
  EXPECT_EQ(c.GetTimeLoaderBetween(), 0.5f);
  EXPECT_EQ(c.GetNormalDifficultySolutionCount(), 0);
  auto colours = c.BackColorPair();
  EXPECT_TRUE(colours->first.empty());
  EXPECT_TRUE(colours->second.empty());
}

TEST_F(ConfigManagerTest, RequiredSettingsLogWhenMissing) {
  ConfigManager& c = Init();
  // Opened after Init, so the message must come from the getters themselves and not from loading.
  engine::ScopedLogCapture cap;
  EXPECT_EQ(c.GetTutorSettings(), nullptr);
  EXPECT_EQ(c.GetAdSettings(), nullptr);
  EXPECT_FALSE(c.IsShowPlayInMenu());
  EXPECT_TRUE(cap->Contains("no general settings", engine::LogLevel::Error));
}

TEST_F(ConfigManagerTest, SettingsValuesAndPartialFallbacks) {
  // The text starts with a UTF-8 byte order mark, which must not keep the settings from loading.
  const std::string text =
      "\xEF\xBB\xBF"
      R"({"Name":"G","fastSolutionSec":8,"solutionCheckingFrequency":0.25,
    "topColor":"#111","bottomColor":"#222","normalDifficultySolutionCount":4,"timeLoaderBetween":0.7,
    "mpc":{"sinAmp":5,"sinFreq":1,"linearMOD":15,"messDeltaAngle":-5}})";
  ConfigManager& c = Init(&text);
  ASSERT_NE(c.GeneralSettings, nullptr);
  EXPECT_EQ(c.GetFastSolutionSec(), 8.f);
  EXPECT_EQ(c.GetSolutionCheckFreq(), 0.25f);
  EXPECT_EQ(c.GetTimeLoaderBetween(), 0.7f);
  EXPECT_EQ(c.GetNormalDifficultySolutionCount(), 4);
  // Level 2 gets no mess time, although the curve would give |5 * sin(2)| + 2, about 6.55. Level 3
  // does use it: |5 * sin(3)| + 3 % 15 = 0.706 + 3.
  EXPECT_EQ(c.GetMessTime(2), 0.f);
  EXPECT_NEAR(c.GetMessTime(3), 3.706f, 1e-3f);
  EXPECT_EQ(c.GetMessDeltaAngle(), -5.f);
  EXPECT_EQ(c.BackColorPair()->first, "#111");
  EXPECT_EQ(c.BackColorPair()->second, "#222");
  // A record without "drag" gives none; a missing precision still falls back.
  EXPECT_EQ(c.GetDragSettings(), nullptr);
  EXPECT_EQ(c.GetSolutionPrecision()->z, 10.f);
}

TEST_F(ConfigManagerTest, SharedPrecisionAndZeroMessAngle) {
  const std::string text = R"({"mpc":{"sinAmp":1},"defaultSolutionPrecision":{"x":1,"y":2,"z":3}})";
  ConfigManager& c = Init(&text);
  // The record leaves messDeltaAngle out, so it reads 0, and 0 counts as not set. The -5 in the
  // test above is kept.
  EXPECT_EQ(c.GetMessDeltaAngle(), 30.f);
  // Compares pointers: a configured precision is handed out as the shared object, so a caller that
  // changes it changes the settings. The fallback is a new object instead.
  EXPECT_EQ(c.GetSolutionPrecision(), c.GeneralSettings->defaultSolutionPrecision);
}

TEST_F(ConfigManagerTest, EmptySettingsResourceIsSilent) {
  const std::string text;
  // Capture starts before Init, because a load error would be logged during initialisation.
  engine::ScopedLogCapture cap;
  ConfigManager& c = Init(&text);
  EXPECT_EQ(c.GeneralSettings, nullptr);
  EXPECT_FALSE(cap->Contains("GeneralSettingsJSON", engine::LogLevel::Error));
}

TEST_F(ConfigManagerTest, BrokenSettingsAreLoggedAndFallBack) {
  // Cut off after the colon, so parsing fails and the record stays null.
  const std::string text = "{\"fastSolutionSec\": ";
  engine::ScopedLogCapture cap;
  ConfigManager& c = Init(&text);
  EXPECT_EQ(c.GeneralSettings, nullptr);
  EXPECT_EQ(c.GetFastSolutionSec(), 5.f);
  EXPECT_TRUE(cap->Contains("GeneralSettingsJSON", engine::LogLevel::Error));
}

struct VibrationCase {
  int stored;  // -1: absent
  bool vibrationOn;
  bool expected;
};

class VibrationTest : public ConfigManagerTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(VibrationTest, StoredChoiceBeatsTheSettingsDefault) {
  const VibrationCase c = GetParam();
  if (c.stored >= 0) w.Prefs().SetInt("VIBRATION", c.stored);
  const std::string text = std::string(R"({"vibrationOn":)") + (c.vibrationOn ? "true" : "false") + "}";
  // Starts from the opposite of the expected state, so the test passes only if initialisation
  // really sets the switch.
  w.context->SetVibrationOn(!c.expected);
  Init(&text);
  EXPECT_EQ(w.context->IsVibrationOn(), c.expected);
}

// A stored 2 means on, and 1 or 7 means off, each against the settings value. A stored 0 gives the
// same result as no entry: the settings default of true applies.
INSTANTIATE_TEST_SUITE_P(Choices, VibrationTest,
                         ::testing::Values(VibrationCase{1, true, false}, VibrationCase{2, false, true},
                                           VibrationCase{7, true, false}, VibrationCase{-1, true, true},
                                           VibrationCase{-1, false, false}, VibrationCase{0, true, true}));

// The keys come out as zeta, then alpha, so the dictionary isn't sorted by name. The null entry is
// skipped, the wrong packUID is replaced by the owner's, and of two packs with the same UID the
// first wins: puzzle 0 is z0, not the one from dup.
TEST_F(ConfigManagerTest, PackDictionaryInCatalogueOrderWithOwnerUIDs) {
  auto a = MakePack("zeta", Numbered("z", 3));
  a->puzzles[1]->packUID = "b";  // authored wrongly
  auto b = MakePack("alpha", Numbered("a", 1));
  auto dup = MakePack("zeta", Numbered("d", 1));
  engine::ScopedLogCapture cap;
  ConfigManager& c = Init(nullptr, {a, nullptr, b, dup});
  std::vector<std::string> keys;
  for (const auto& [key, pack] : c.GetPPackInfoDict()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_EQ(c.GetPuzzleByID(1, "zeta")->packUID, "zeta");
  EXPECT_EQ(c.GetPuzzleByID(0, "zeta")->puzzleUID, "z0");
  EXPECT_TRUE(cap->Contains("duplicate pack UID", engine::LogLevel::Error));
}

// A pack UID names a bundle file and a stored key: anything but one plain file name is left out.
TEST_F(ConfigManagerTest, PackUidsThatAreNotSingleFileNamesAreLeftOut) {
  std::vector<std::shared_ptr<PackInfo>> packs;
  for (const char* uid : {"..", ".", "", "a/b", "/abs", "x\\y", "bell\x07", "pack_1"})
    packs.push_back(MakePack(uid, Numbered("p", 1)));
  engine::ScopedLogCapture cap;
  ConfigManager& c = Init(nullptr, packs);
  std::vector<std::string> keys;
  for (const auto& [key, pack] : c.GetPPackInfoDict()) keys.push_back(key);
  EXPECT_EQ(keys, std::vector<std::string>{"pack_1"});
  EXPECT_TRUE(cap->Contains("pack UID \"..\" is not a single file name", engine::LogLevel::Error));
  EXPECT_TRUE(cap->Contains("pack UID \"bell\\x07\"", engine::LogLevel::Error)) << "control characters are escaped";
}

TEST_F(ConfigManagerTest, SolutionCountInTheSettingsIsLimited) {
  const std::string text = R"({"normalDifficultySolutionCount": 5000})";
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Init(&text).GetNormalDifficultySolutionCount(), 360);
  EXPECT_TRUE(cap->Contains("normalDifficultySolutionCount 5000 is more than 360", engine::LogLevel::Error));
}

TEST_F(ConfigManagerTest, SettingsWithANumberTooLargeForADoubleFallBack) {
  // The largest double is about 1.8e308, so 1e999 can't be represented.
  const std::string text = R"({"fastSolutionSec": 1e999})";
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Init(&text).GetFastSolutionSec(), 5.f);
  EXPECT_TRUE(cap->Contains("GeneralSettingsJSON", engine::LogLevel::Error));
}

TEST_F(ConfigManagerTest, PuzzleByIdBounds) {
  ConfigManager& c = Init(nullptr, {MakePack("pack_0", Numbered("p", 3))});
  EXPECT_NE(c.GetPuzzleByID(2, "pack_0"), nullptr);
  EXPECT_EQ(c.GetPuzzleByID(3, "pack_0"), nullptr);
  EXPECT_EQ(c.GetPuzzleByID(-1, "pack_0"), nullptr);
  EXPECT_EQ(c.GetPuzzleByID(0, "nope"), nullptr);
}

TEST_F(ConfigManagerTest, SurvivesSceneLoads) {
  Init();
  // The new scene's builder is empty, so the manager can only be there because it outlived the
  // load.
  w.world.RegisterScene("Main", [](engine::World&) {});
  w.world.LoadSceneNow("Main");
  EXPECT_TRUE(ConfigManager::Exist());
}

struct Item {
  std::string id;
  int value = 0;
  REFLECT(Item, id, value)
};

TEST_F(ConfigManagerTest, JsonLoaders) {
  Init();
  w.Folder().Write("empty.json", "[]");
  w.Folder().Write("items.json", R"([{"id":"a","value":1},{"id":"b","value":2}])");
  w.Folder().Write("one.json", R"({"id":"x","value":9})");
  // An optional keeps an empty array apart from a missing file. The single-record loader below
  // signals a missing file with null instead.
  auto empty = ConfigManager::LoadJSONArrayFromFile<Item>("empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(ConfigManager::LoadJSONArrayFromFile<Item>("missing").has_value());
  auto items = ConfigManager::LoadJSONArrayFromFile<Item>("items");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[1].value, 2);
  auto one = ConfigManager::LoadJSONFromFile<Item>("one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->value, 9);
  EXPECT_EQ(ConfigManager::LoadJSONFromFile<Item>("missing"), nullptr);
  EXPECT_EQ(Vantora::JsonWrapper::ToJson(std::vector<Item>{{"q", 3}}), R"({"Items":[{"id":"q","value":3}]})");
}

TEST_F(ConfigManagerTest, BinaryLoadersPreferAReadableLocalCopy) {
  ConfigManager& c = Init();
  const CommonTypes::SettingsMeta meta{"tuning"};
  const auto packagedBytes = Vantora::BinarySerializer::ToByteArray(Item{"packaged", 1});
  w.Folder().Write("tuning.bytes", std::string(packagedBytes.begin(), packagedBytes.end()));
  EXPECT_EQ(c.LoadLocalSettingsFile<Item>(meta)->id, "packaged");

  // Saved under the same name as the packaged file, this copy takes precedence.
  ASSERT_TRUE(ConfigManager::SaveBytesToFile("tuning", Vantora::BinarySerializer::ToByteArray(Item{"local", 2})));
  EXPECT_EQ(c.LoadLocalSettingsFile<Item>(meta)->id, "local");

  engine::ScopedLogCapture cap;
  // Overwrites the local copy with bytes that don't decode. The loader must log the reason and go
  // back to the packaged file, not return null.
  ASSERT_TRUE(ConfigManager::SaveBytesToFile("tuning", {0xff, 0x00, 0x13}));
  EXPECT_EQ(c.LoadLocalSettingsFile<Item>(meta)->id, "packaged");
  EXPECT_TRUE(cap->Contains("Failed to deserialize. Reason: ", engine::LogLevel::Error));

  EXPECT_EQ(ConfigManager::GetFromBinary<Item>(nullptr), nullptr);
  // Valid bytes of another record type must be refused too, and not read into an Item.
  const auto wrongType = Vantora::BinarySerializer::ToByteArray(CommonTypes::SettingsMeta{"x"});
  EXPECT_EQ(ConfigManager::GetFromBinary<Item>(&wrongType), nullptr);
  EXPECT_EQ(c.LoadLocalSettingsFile<Item>(CommonTypes::SettingsMeta{"absent"}), nullptr);
}

}  // namespace
