#pragma once
// The game's wrapper over the attribution service: each report becomes a named event with text parameters.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/platform/AttributionService.h"

namespace Vantora {

class AttributionComp : public engine::Component {
 public:
  static constexpr const char* START_LEVEL = "StartLevel";
  static constexpr const char* PROGRESS = "Progress";
  static constexpr const char* RV_FINISH = "RV_finish";

  // Starts the service of this world's context.
  void Init();
  void GameStart(int LevelNum, const std::string& uid);
  void GameEnd(int LevelNum);
  void OnRewardedShown(const std::string& placement);

  // What the service reports about the install's attribution: only logged.
  void onConversionDataSuccess(const std::string& text);
  void onConversionDataFail(const std::string& text);
  void onAppOpenAttribution(const std::string& text);
  void onAppOpenAttributionFailure(const std::string& text);

  void OnUpdate() override;

  REFLECT(AttributionComp)

 private:
  void Send(const std::string& name, const EventParameters& parameters);
  AttributionService* service_ = nullptr;
};

}  // namespace Vantora
