/*
 * Assembles the running game in a world: component types first, then the tween and audio systems,
 * then the game's own start-up scene with its managers and hooks. The main scene is only
 * registered here, as a builder that sets up the puzzle stage and adds the object that plays the
 * puzzles.
 */
#include "app/StartupScene.h"

#include "app/NextPuzzlePlayer.h"
#include "app/PuzzleStage.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/assets/AssetsManager.h"
#include "game/audio/SoundComponents.h"
#include "game/content/ConfigManager.h"
#include "game/content/Constants.h"
#include "game/core/StartupScene.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/SystemLanguage.h"
#include "game/puzzle/PuzzleCreation.h"
#include "game/puzzle/SolvePuzzleStep.h"

namespace vantora_app {

void BuildStartupScene(engine::World& world, AppContext& context) {
  Vantora::PuzzleCreation::RegisterComponents();
  Vantora::RegisterSoundComponents();
  engine::ComponentRegistry::Get().Register<NextPuzzlePlayer>();
  // An empty language leaves the system's own choice in force.
  if (!context.lang.empty()) Vantora::SystemLanguage::SetOverride(context.lang);
  if (context.automation) Vantora::SolvePuzzleStep::Register(*context.automation);

  engine::TweenSystem::Of(world);
  // A headless run picks the null audio device, so it needs no sound hardware.
  world.AddSystem<engine::AudioSystem>(context.headless ? engine::AudioSystem::DeviceChoice::Null
                                                        : engine::AudioSystem::DeviceChoice::Auto);

  Vantora::StartupOptions options;
  options.services.prefs = context.prefs;
  options.services.resources = context.resources;
  options.services.persistentDataPath = context.folders.data;
  // `options` is moved from here and must not be read afterwards; the managers below attach to the
  // returned game.
  Vantora::Game& game = Vantora::BuildStartupScene(world, std::move(options));
  Vantora::AssetsManager::AddToStartupScene(world, game);
  Vantora::LocaleManager::AddToStartupScene(world, game);
  Vantora::PuzzleCreation::InstallHooks(game);

  // The configuration is looked up when the builder runs, not captured now, so the stage sees
  // whatever has been loaded by then. Without a configuration manager it gets null and uses the
  // default colours.
  world.RegisterScene(Vantora::Constants::MAIN_SCENE, [](engine::World& w) {
    BuildPuzzleStage(w, Vantora::ConfigManager::Exist() ? Vantora::ConfigManager::Instance() : nullptr);
    w.CreateObject("NextPuzzlePlayer")->AddComponent<NextPuzzlePlayer>();
  });
}

}  // namespace vantora_app
