#pragma once
// What start-up code gets from the executable: where to write, the preference store, the host (null when
// running without rendering), the automation runner of this run (null without a script) and the language.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/DataFolders.h"
#include "engine/storage/PackagedResources.h"
#include "engine/storage/PrefStore.h"
#include "game/platform/AdProvider.h"
#include "game/platform/AttributionService.h"
#include "game/platform/IGameNotificationsPlatform.h"
#include "game/ui/screen_fit/SafeAreaSimulation.h"

namespace engine {
class AutomationRunner;
class Host;
}  // namespace engine

namespace vantora_app {

struct ServiceSettings;

struct AppContext {
  engine::DataFolders folders;
  engine::PrefStore* prefs = nullptr;
  const engine::PackagedResources* resources = nullptr;
  engine::Host* host = nullptr;
  engine::AutomationRunner* automation = nullptr;  // register extra script steps here
  std::string lang;                                // "" = the system's
  bool reducedMotion = false;                      // --reduced-motion
  std::string contentServer;                       // "" = the default
  // Null: the record-only fallback.
  Vantora::IGameNotificationsPlatform* notifications = nullptr;
  Vantora::AttributionService* attribution = nullptr;
  Vantora::AdProvider* ads = nullptr;
  const ServiceSettings* settings = nullptr;  // null: the defaults
  bool headless = false;
  std::optional<std::filesystem::path> chosenPicture;     // --chosen-picture
  std::optional<Vantora::SafeAreaInsets> safeAreaInsets;  // --safe-area: a simulated cut-out
};

}  // namespace vantora_app
