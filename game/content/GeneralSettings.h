/*
 * Holds the tuning values as one reflected record, which ConfigManager fills from JSON, caps in
 * one place and then reads through its getters. The plain fields start at zero, false or empty,
 * and the nested records are shared pointers that readers must check for null.
 */
#pragma once
// The game's tuning, read from the packaged "GeneralSettingsJSON". Nested records missing from the file stay
// null; the configuration manager's getters supply the fallbacks.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "game/content/AdSettings.h"
#include "game/content/BaseSettings.h"
#include "game/content/Drag.h"
#include "game/content/FloatTriple.h"
#include "game/content/MessPuzzleCurve.h"
#include "game/content/RandomGlareSettings.h"
#include "game/content/SharedRecordField.h"
#include "game/content/TutorialSettings.h"

namespace ShardgramTypeDefs::Settings {

struct GeneralSettings : CommonTypes::BaseSettings {
  bool vibrationOn = false;
  float timeLoaderBetween = 0;
  float solutionCheckingFrequency = 0;
  float fastSolutionSec = 0;
  std::string topColor;
  std::string bottomColor;
  uint16_t numSolvedPzRateUsShowFirstTime = 0;
  bool showPlayInMenu = false;
  // ConfigManager lowers anything above 360 to 360 while loading.
  uint16_t normalDifficultySolutionCount = 0;
  std::shared_ptr<Drag> drag;
  std::shared_ptr<AdSettings> ad;
  // When null, ConfigManager reports a mess time of 0 and a delta angle of 30.
  std::shared_ptr<MessPuzzleCurve> mpc;
  std::shared_ptr<TutorialSettings> tutorial;
  std::shared_ptr<RandomGlareSettings> glare;
  // When null, ConfigManager uses 5, 5, 10.
  std::shared_ptr<CommonTypes::FloatTriple> defaultSolutionPrecision;

  // Reading and writing go through this list, so a new field must be added here as well as
  // declared.
  REFLECT_DERIVED(GeneralSettings, CommonTypes::BaseSettings, vibrationOn, timeLoaderBetween, solutionCheckingFrequency,
                  fastSolutionSec, topColor, bottomColor, numSolvedPzRateUsShowFirstTime, showPlayInMenu,
                  normalDifficultySolutionCount, drag, ad, mpc, tutorial, glare, defaultSolutionPrecision)
};

}  // namespace ShardgramTypeDefs::Settings
