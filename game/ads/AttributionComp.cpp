/*
 * Turns the game's reports into named events with text parameters and sends them to the
 * attribution service of the world's context. The reports all pass through Send, which starts the
 * service on first use, and OnUpdate keeps pumping it once it is there.
 */
#include "game/ads/AttributionComp.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/platform/GameContext.h"

namespace Vantora {

// Without a world service_ stays null, so a later Send tries again.
void AttributionComp::Init() {
  engine::World* world = GetWorld();
  if (!world) return;
  service_ = &GameContext::Of(*world).Attribution();
  service_->Start();
}

void AttributionComp::Send(const std::string& name, const EventParameters& parameters) {
  // Lets a report sent before Init start the service itself; if there is still no world, the event
  // is dropped.
  if (!service_) Init();
  if (service_) service_->SendEvent(name, parameters);
}

void AttributionComp::GameStart(int LevelNum, const std::string& uid) {
  Send(START_LEVEL, {{"Level", std::to_string(LevelNum)}, {"PuzzleUID", uid}});
}

void AttributionComp::GameEnd(int LevelNum) { Send(PROGRESS, {{"Level", std::to_string(LevelNum)}}); }

void AttributionComp::OnRewardedShown(const std::string& placement) { Send(RV_FINISH, {{"Placement", placement}}); }

void AttributionComp::onConversionDataSuccess(const std::string& text) { engine::Log::Info("Attribution: " + text); }
void AttributionComp::onConversionDataFail(const std::string& text) { engine::Log::Info("Attribution: " + text); }
void AttributionComp::onAppOpenAttribution(const std::string& text) { engine::Log::Info("Attribution: " + text); }
void AttributionComp::onAppOpenAttributionFailure(const std::string& text) {
  engine::Log::Info("Attribution: " + text);
}

void AttributionComp::OnUpdate() {
  if (service_) service_->Pump();
}

}  // namespace Vantora
