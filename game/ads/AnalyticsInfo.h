/*
 * Carries one ad request's placement, its rewarded flag, a connectivity flag and a puzzle's data,
 * which is shared as read-only so that the record keeps it alive while reports need it.
 */
#pragma once
// The ad request in progress, as analytics reports it.
#include <memory>
#include <string>

#include "game/content/PuzzleData.h"

namespace Vantora {

struct AnalyticsInfo {
  AnalyticsInfo(std::string placement, bool rewarded, bool hasInternet,
                std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> info)
      : Placement(std::move(placement)), bIsRewarded(rewarded), HasInternet(hasInternet), PPInfo(std::move(info)) {}

  std::string Placement;
  bool bIsRewarded = false;
  bool HasInternet = false;
  std::shared_ptr<const ShardgramTypeDefs::Puzzles::PuzzleData> PPInfo;
};

}  // namespace Vantora
