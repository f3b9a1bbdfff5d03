#pragma once
// The services the app hands to the game at start-up: the preference store, the packaged resources, the data
// folder, the operating-system services and the clocks. One per world; reached through the world, so tests
// give each world its own. A world that was given nothing gets an in-memory store and desktop services, with
// a warning, so the game still runs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/storage/PackagedResources.h"
#include "engine/storage/PrefStore.h"
#include "game/platform/AdProvider.h"
#include "game/platform/ApplicationServices.h"
#include "game/platform/AttributionService.h"
#include "game/platform/IGameNotificationsPlatform.h"
#include "game/platform/LocalCalendar.h"
#include "game/platform/PictureChooser.h"
#include "game/platform/ReviewService.h"
#include "game/platform/ShareService.h"

namespace engine {
class World;
}

namespace Vantora {

class GameContext final : public engine::WorldSystem {
 public:
  struct Services {
    // Not owned: they outlive the world (the app keeps them).
    engine::PrefStore* prefs = nullptr;
    const engine::PackagedResources* resources = nullptr;
    ApplicationServices* application = nullptr;
    ReviewService* review = nullptr;
    // Null: a desktop adapter that records the schedule in the data folder and delivers nothing.
    IGameNotificationsPlatform* notifications = nullptr;
    // Null: events kept in a bounded log in memory.
    AttributionService* attribution = nullptr;
    // Null: the house video with its default timing.
    AdProvider* ads = nullptr;
    std::string adSdkKey;
    std::filesystem::path persistentDataPath;
    // Base address of the publisher's site; the privacy page is under "/privpolicy/".
    std::string publisherSite = "https://tallowbrook.example";
    // The two pages the terms panel links to; empty: the privacy page under the publisher's site (for both).
    std::string termsOfUsePage;
    std::string privacyPolicyPage;
    // The game's store page on the web, opened where there is no store application (the desktop).
    std::string storePage = "https://tallowbrook.example/vantora/";
    // Base address of the content server (its bundles are under "/AssetBundles/"); by default the local one
    // that tools/contentserver/serve.py starts.
    std::string contentServer = "http://127.0.0.1:8765";
    // Hosts besides the content server's that its answers may redirect to.
    std::vector<std::string> contentRedirectHosts;
    // Where the connectivity check sends its HEAD request; empty: the content server's base address.
    std::string pingAddress;
    // The download cache folder; empty: "cache" inside persistentDataPath (no cache when that is empty too).
    std::filesystem::path cacheFolder;
    // Null: the desktop one, which copies shared pictures into the user's pictures folder.
    ShareService* share = nullptr;
    // Where the desktop share keeps pictures instead of the user's pictures folder; empty: the user's. Headless
    // runs set one inside their data folder, so scripts and tests never write into the real one.
    std::filesystem::path picturesFolder;
    // False: the fallback application services open no page, folder or store (headless runs), and log what
    // they would have opened.
    bool openUrls = true;
    // Null: the system clock.
    std::function<LocalTime()> localNow;
    std::function<std::chrono::system_clock::time_point()> utcNow;
    // Reduced motion for this run whatever the stored choice ("--reduced-motion"); unset: the stored choice.
    std::optional<bool> reducedMotion;
    // Null: the desktop's (portal, else zenity). Shared: the game asks it from a worker that may outlive a
    // scene.
    std::shared_ptr<PictureChooser> pictureChooser;
  };

  explicit GameContext(Services services);
  ~GameContext() override;

  // The context of `world`, made with fallbacks (and a warning) when the app installed none.
  static GameContext& Of(engine::World& world);
  // The context of engine::World::Current(); null when there is no world.
  static GameContext* Current();

  engine::PrefStore& Prefs() { return *services_.prefs; }
  const engine::PackagedResources& Resources() const { return *services_.resources; }
  ApplicationServices& Application() { return *services_.application; }
  ReviewService& Review() { return *services_.review; }
  IGameNotificationsPlatform& Notifications() { return *services_.notifications; }
  AttributionService& Attribution() { return *services_.attribution; }
  AdProvider& AdService() { return *services_.ads; }
  const std::string& AdSdkKey() const { return services_.adSdkKey; }
  const std::filesystem::path& PersistentDataPath() const { return services_.persistentDataPath; }
  const std::string& PublisherSite() const { return services_.publisherSite; }
  const std::string& StorePage() const { return services_.storePage; }
  std::string PrivacyPolicyPage() const;
  std::string TermsOfUsePage() const;
  // The connectivity check goes to the content server itself (no separate address was set), so a failed
  // check cannot tell a missing internet from a server out of reach.
  bool PingIsContentServer() const { return services_.pingAddress.empty(); }
  // Without a trailing "/".
  std::string ContentServer() const;
  std::string PingAddress() const;
  const std::vector<std::string>& ContentRedirectHosts() const { return services_.contentRedirectHosts; }
  std::filesystem::path CacheFolder() const;
  ShareService& Share();
  std::shared_ptr<PictureChooser> Chooser();
  LocalTime LocalNow() const;
  std::chrono::system_clock::time_point UtcNow() const;

  // The game-wide haptics switch: nothing vibrates while it is off.
  bool IsVibrationOn() const { return vibrationOn_; }
  void SetVibrationOn(bool on) { vibrationOn_ = on; }

  // Calmer screens: the large motions (a pop-up's punch, the flying button copy, the puzzle's spinning entrance)
  // are shortened or left out, the information they carry stays. The player's choice is "REDUCED_MOTION" (1 on,
  // 0 off); SDL reports no desktop preference for it, so without a choice it is off.
  static constexpr const char* REDUCED_MOTION_KEY = "REDUCED_MOTION";
  bool IsReducedMotion();
  void SetReducedMotion(bool on);
  // For code without a context at hand: engine::World::Current()'s choice, off without a world.
  static bool ReducedMotion();

  void SetLocalClock(std::function<LocalTime()> clock) { services_.localNow = std::move(clock); }
  void SetUtcClock(std::function<std::chrono::system_clock::time_point()> clock) {
    services_.utcNow = std::move(clock);
  }

 private:
  struct Fallbacks;
  Services services_;
  std::unique_ptr<Fallbacks> fallbacks_;
  bool vibrationOn_ = true;
  std::unique_ptr<ShareService> shareFallback_;
};

}  // namespace Vantora
