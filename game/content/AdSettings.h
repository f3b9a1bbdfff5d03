/*
 * Ad tuning values nested in the general settings; ConfigManager::GetAdSettings hands out the
 * loaded object itself, so a change made through that pointer reaches every holder.
 */
#pragma once
#include <cstdint>

#include "engine/core/Reflect.h"

namespace ShardgramTypeDefs::Settings {

struct AdSettings {
  uint16_t secondsAfterPause = 0;
  uint16_t daysWithoutAds = 0;
  bool showBefore = false;
  bool showAfter = false;
  uint16_t bannerFreeAmount = 0;
  uint16_t onPauseAdType = 0;
  float InterCooldownSec = 0;

  REFLECT(AdSettings, secondsAfterPause, daysWithoutAds, showBefore, showAfter, bannerFreeAmount, onPauseAdType,
          InterCooldownSec)
};

}  // namespace ShardgramTypeDefs::Settings
