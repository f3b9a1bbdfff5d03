#include "game/platform/GameContext.h"

#include <ctime>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/platform/DesktopApplicationServices.h"
#include "game/platform/DesktopAttributionService.h"
#include "game/platform/DesktopNotificationsPlatform.h"
#include "game/platform/DesktopPictureChooser.h"
#include "game/platform/DesktopReviewService.h"
#include "game/platform/DesktopShareService.h"
#include "game/platform/HouseVideoAdProvider.h"

namespace Vantora {

struct GameContext::Fallbacks {
  std::unique_ptr<engine::MemoryPrefStore> prefs;
  std::unique_ptr<engine::PackagedResources> resources;
  std::unique_ptr<DesktopApplicationServices> application;
  std::unique_ptr<DesktopReviewService> review;
  std::unique_ptr<DesktopNotificationsPlatform> notifications;
  std::unique_ptr<DesktopAttributionService> attribution;
  std::unique_ptr<HouseVideoAdProvider> ads;
};

GameContext::GameContext(Services services)
    : services_(std::move(services)), fallbacks_(std::make_unique<Fallbacks>()) {
  if (!services_.prefs) {
    fallbacks_->prefs = std::make_unique<engine::MemoryPrefStore>();
    services_.prefs = fallbacks_->prefs.get();
  }
  if (!services_.resources) {
    fallbacks_->resources = std::make_unique<engine::PackagedResources>(engine::PackagedResources::DefaultRoot());
    services_.resources = fallbacks_->resources.get();
  }
  if (!services_.application) {
    // Left empty when pages may be opened. In a headless run the replacement returns true, so
    // callers carry on as if the page had opened.
    DesktopApplicationServices::Opener opener;
    if (!services_.openUrls)
      opener = [](const std::string& url) {
        engine::Log::Info("OpenURL: not opened in a headless run: " + url);
        return true;
      };
    fallbacks_->application =
        std::make_unique<DesktopApplicationServices>("com.tallowbrook.vantora", std::move(opener));
    services_.application = fallbacks_->application.get();
  }
  if (!services_.review) {
    fallbacks_->review = std::make_unique<DesktopReviewService>(*services_.application, services_.storePage);
    services_.review = fallbacks_->review.get();
  }
  if (!services_.notifications) {
    DesktopNotificationsPlatform::Options notifications;
    notifications.dataFolder = services_.persistentDataPath;
    notifications.deliver = false;
    fallbacks_->notifications = std::make_unique<DesktopNotificationsPlatform>(std::move(notifications));
    services_.notifications = fallbacks_->notifications.get();
  }
  if (!services_.attribution) {
    fallbacks_->attribution =
        std::make_unique<DesktopAttributionService>(DesktopAttributionService::Options{}, *services_.prefs);
    services_.attribution = fallbacks_->attribution.get();
  }
  if (!services_.ads) {
    fallbacks_->ads = std::make_unique<HouseVideoAdProvider>();
    services_.ads = fallbacks_->ads.get();
  }
}

// Defined here because destroying the unique_ptr needs the complete Fallbacks type, which the
// header only declares.
GameContext::~GameContext() = default;

GameContext& GameContext::Of(engine::World& world) {
  if (auto* context = world.GetSystem<GameContext>()) return *context;
  engine::Log::Warning("GameContext: no services installed, using an in-memory preference store");
  return world.AddSystem<GameContext>(Services{});
}

GameContext* GameContext::Current() {
  engine::World* world = engine::World::Current();
  return world ? &Of(*world) : nullptr;
}

LocalTime GameContext::LocalNow() const {
  if (services_.localNow) return services_.localNow();
  return LocalCalendar::Now();
}

std::chrono::system_clock::time_point GameContext::UtcNow() const {
  return services_.utcNow ? services_.utcNow() : std::chrono::system_clock::now();
}

// Strips every trailing slash, so "host//" becomes "host" and callers can append a path starting
// with "/" without doubling it.
std::string GameContext::ContentServer() const {
  std::string base = services_.contentServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string GameContext::PingAddress() const {
  return services_.pingAddress.empty() ? ContentServer() + "/" : services_.pingAddress;
}

// A page set explicitly is returned untouched; only the publisher's site loses its trailing
// slashes before the path is added.
std::string GameContext::PrivacyPolicyPage() const {
  if (!services_.privacyPolicyPage.empty()) return services_.privacyPolicyPage;
  std::string site = services_.publisherSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/privpolicy/";
}

std::string GameContext::TermsOfUsePage() const {
  return services_.termsOfUsePage.empty() ? PrivacyPolicyPage() : services_.termsOfUsePage;
}

std::filesystem::path GameContext::CacheFolder() const {
  if (!services_.cacheFolder.empty()) return services_.cacheFolder;
  // Without this check the result would be the relative path "cache", under the working directory,
  // instead of the empty path that means no cache.
  if (services_.persistentDataPath.empty()) return {};
  return services_.persistentDataPath / "cache";
}

// The clock is passed as a call to LocalNow, not as a copy of the current function, so
// SetLocalClock also affects a share service already made. The lambda holds this context's
// pointer; shareFallback_ is the last member declared and so is destroyed before the services it
// uses.
ShareService& GameContext::Share() {
  if (services_.share) return *services_.share;
  if (!shareFallback_)
    shareFallback_ = std::make_unique<DesktopShareService>(
        *services_.application, nullptr, [this] { return LocalNow(); }, services_.picturesFolder);
  return *shareFallback_;
}

std::shared_ptr<PictureChooser> GameContext::Chooser() {
  // Stored back in services_, so later calls return the same chooser, and a caller's shared
  // pointer keeps it alive beyond this context.
  if (!services_.pictureChooser) services_.pictureChooser = std::make_shared<DesktopPictureChooser>();
  return services_.pictureChooser;
}

}  // namespace Vantora

namespace Vantora {

// The setting for this run wins over the stored choice, even when it is false. Of the stored
// values only 1 means on.
bool GameContext::IsReducedMotion() {
  if (services_.reducedMotion) return *services_.reducedMotion;
  return Prefs().GetInt(REDUCED_MOTION_KEY, 0) == 1;
}

void GameContext::SetReducedMotion(bool on) {
  // Dropped first, as IsReducedMotion would otherwise keep answering with the run's setting and
  // hide the choice just stored.
  services_.reducedMotion.reset();
  Prefs().SetInt(REDUCED_MOTION_KEY, on ? 1 : 0);
}

bool GameContext::ReducedMotion() {
  // Asked by animations, which must not make a context (and its warning) in worlds that have none.
  engine::World* world = engine::World::Current();
  GameContext* context = world ? world->GetSystem<GameContext>() : nullptr;
  return context && context->IsReducedMotion();
}

}  // namespace Vantora
