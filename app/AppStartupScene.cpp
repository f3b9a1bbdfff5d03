/*
 * Assembles the start-up world from an AppContext. Component types and systems go in first, then
 * the context's folders, services and settings are folded into one StartupOptions, from which the
 * game's own builder makes the Game that the managers are attached to. The order counts: Ads takes
 * the analytics manager, and the panel hooks take Ads. The main scene is read from its data file
 * and registered at the very end, and a failure there is logged without stopping the start-up.
 */
#include "app/AppStartupScene.h"

#include "app/PlayPuzzleStep.h"
#include "app/PuzzleStage.h"
#include "app/ServiceSettings.h"
#include "app/StageFromSettings.h"
#include "engine/assets/SceneAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenSystem.h"
#include "game/ads/Ads.h"
#include "game/ads/AnalyticsManager.h"
#include "game/assets/AssetsManager.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/audio/SoundClipPrefetch.h"
#include "game/audio/SoundComponents.h"
#include "game/content/Constants.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameNotificationsManager.h"
#include "game/core/StartupScene.h"
#include "game/flow/FlowComponents.h"
#include "game/locale/LocaleComponents.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/SystemLanguage.h"
#include "game/platform/FixedPictureChooser.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/SolvePuzzleStep.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/house_video/HouseVideoScreen.h"
#include "game/ui/panels/AdsPanelHooks.h"
#include "game/ui/screen_fit/SafeAreaSimulation.h"
#include "game/ui/steps/AcceptTermsStep.h"
#include "game/ui/steps/OpenDownloadStep.h"
#include "game/ui/steps/OpenSettingsStep.h"
#include "game/ui/steps/RequestRewardedAdStep.h"
#include "game/ui/steps/ScrollGalleryStep.h"

namespace vantora_app {

namespace {

constexpr const char* kMainSceneResource = "scenes/Main.scene.json";

// The main scene is its data file, the one place it is described. A missing or broken file is an install
// fault: logged, and the game stays in the start-up scene (Game says so too) rather than play a second,
// hand-built copy of the scene that would drift from the file.
void RegisterMainScene(engine::World& world, const AppContext& context) {
  // No resources at all ends the same way as an absent file: text stays empty and the error below
  // is logged.
  std::optional<std::string> text = context.resources ? context.resources->LoadText(kMainSceneResource) : std::nullopt;
  if (!text) {
    engine::Log::Error(std::string("vantora: the scene file ") + kMainSceneResource + " is missing");
    return;
  }
  std::vector<std::string> errors;
  std::shared_ptr<engine::SceneAsset> scene = engine::SceneAsset::ReadText(*text, kMainSceneResource, nullptr, &errors);
  // A file that parses but carries another scene name is refused as well, so nothing is registered
  // that does not answer to MAIN_SCENE. The reader's collected messages are printed only on this
  // path, ahead of the summary line.
  if (!scene || scene->SceneName() != Vantora::Constants::MAIN_SCENE) {
    for (const std::string& error : errors) engine::Log::Error("vantora: " + error);
    engine::Log::Error(std::string("vantora: the scene file ") + kMainSceneResource + " does not hold the scene \"" +
                       Vantora::Constants::MAIN_SCENE + "\"");
    return;
  }
  scene->RegisterWith(world);
}

}  // namespace

// Fills the process-wide registry, group by group through the game's register functions and then
// type by type for the three named directly. BuildStartupScene calls it before anything else, so
// the types are known by the time the main scene's file is read.
void RegisterAppComponents() {
  Vantora::PuzzleCreation::RegisterComponents();
  Vantora::RegisterSoundComponents();
  Vantora::RegisterCoreComponents();
  Vantora::RegisterLocaleComponents();
  engine::RegisterRenderComponents();
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<Vantora::CameraGradientBackground>();
  registry.Register<StageFromSettings>();
  registry.Register<SceneSounds>();
  Vantora::RegisterGameUIComponents();
  Vantora::RegisterFlowComponents();
}

// Works through the context once and keeps no state of its own. Optional parts of the context
// (automation, settings, insets, language) are each tested before use, so an empty one just leaves
// its step out. The ad provider is passed on as a plain pointer, so its owner has to keep it alive
// for as long as the world uses it.
void BuildStartupScene(engine::World& world, AppContext& context) {
  RegisterAppComponents();
  // Decoded while the start-up reads its bundles; the main scene's sounds take them.
  world.AddSystem<Vantora::SoundClipPrefetch>();
  // Comes before the LocaleManager is added further down; an empty string means no override, and
  // the system's language stands.
  if (!context.lang.empty()) Vantora::SystemLanguage::SetOverride(world, context.lang);
  if (context.automation) Vantora::SolvePuzzleStep::Register(*context.automation);
  // Without an automation runner there is no script to serve, so none of the steps is registered.
  if (context.automation) {
    Vantora::OpenSettingsStep::Register(*context.automation);
    Vantora::AcceptTermsStep::Register(*context.automation);
    Vantora::RequestRewardedAdStep::Register(*context.automation);
    Vantora::OpenDownloadStep::Register(*context.automation);
    Vantora::ScrollGalleryStep::Register(*context.automation);
    PlayPuzzleStep::Register(*context.automation);
  }
  if (context.safeAreaInsets) world.AddSystem<Vantora::SafeAreaSimulation>().insets = *context.safeAreaInsets;

  engine::TweenSystem::Of(world);
  // Headless runs take the null device, so they do not depend on sound hardware.
  world.AddSystem<engine::AudioSystem>(context.headless ? engine::AudioSystem::DeviceChoice::Null
                                                        : engine::AudioSystem::DeviceChoice::Auto);

  Vantora::StartupOptions options;
  options.services.prefs = context.prefs;
  options.services.resources = context.resources;
  options.services.persistentDataPath = context.folders.data;
  options.services.notifications = context.notifications;
  options.services.attribution = context.attribution;
  options.services.ads = context.ads;
  // Only ever switched on here: without the flag the option keeps its default rather than being
  // forced to false.
  if (context.reducedMotion) options.services.reducedMotion = true;
  if (context.settings) {
    options.services.storePage = context.settings->storePage;
    options.services.contentRedirectHosts = context.settings->contentRedirectHosts;
    // An empty server must not overwrite the default in the options. The other settings in this
    // block are copied as they are, empty or not.
    if (!context.settings->contentServer.empty()) options.services.contentServer = context.settings->contentServer;
    options.services.pingAddress = context.settings->connectivityCheck;
    options.services.termsOfUsePage = context.settings->termsOfUse;
    options.services.privacyPolicyPage = context.settings->privacyPolicy;
  }
  options.services.cacheFolder = context.folders.cache;
  if (context.headless) {
    // A scripted or test run keeps to its data folder and opens nothing on the desktop.
    options.services.picturesFolder = context.folders.data / "Pictures";
    options.services.openUrls = false;
    // No desktop to show a dialog on: the chooser is "none" unless a script names its answer.
    options.services.pictureChooser =
        std::make_shared<Vantora::FixedPictureChooser>(context.chosenPicture, context.chosenPicture.has_value());
  }
  // Written after the settings block on purpose, so the context's server wins. With server A in
  // the settings and B in the context the game uses B; with only A it uses A; with neither, the
  // default stays.
  if (!context.contentServer.empty()) options.services.contentServer = context.contentServer;
  // The qualifier matters: this is the game's builder, not a call back into this function. The
  // options are moved away, so every field has to be set above this line.
  Vantora::Game& game = Vantora::BuildStartupScene(world, std::move(options));
  Vantora::AssetsManager::AddToStartupScene(world, game);
  Vantora::LocaleManager::AddToStartupScene(world, game);
  Vantora::UIManager::AddToStartupScene(world, game);
  Vantora::GameNotificationsManager::AddToStartupScene(world, game);
  Vantora::AnalyticsManager& analytics = Vantora::AnalyticsManager::AddToStartupScene(world, game);
  // Needs the analytics manager from the line above, which is why that one is added first.
  Vantora::Ads& ads = Vantora::Ads::AddToStartupScene(world, game, &analytics);
  Vantora::InstallAdsPanelHooks(ads);
  // The cast gives null both for a missing provider and for one of another kind; in either case no
  // house video screen is added.
  if (auto* houseVideo = dynamic_cast<Vantora::HouseVideoAdProvider*>(context.ads))
    game.Owner()->AddComponent<Vantora::HouseVideoScreen>()->Attach(*houseVideo);
  BuildStartupCover(world);

  RegisterMainScene(world, context);
}

}  // namespace vantora_app
