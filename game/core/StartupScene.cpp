/*
 * Assembles the objects the game starts from. BuildStartupScene makes sure GameContext exists
 * first, because the packaged catalogue is read through its resources, then creates the
 * configuration manager and finally Game, which is given a reference to that manager.
 */
#include "game/core/StartupScene.h"

#include "engine/core/JsonText.h"
#include "engine/log/Log.h"
#include "game/content/ConfigManager.h"

namespace Vantora {

using ShardgramTypeDefs::Puzzles::PuzzlePacksSO;

std::shared_ptr<PuzzlePacksSO> LoadPackagedCatalogue(const engine::PackagedResources& resources) {
  auto text = resources.LoadText(CATALOGUE_RESOURCE);
  if (!text) {
    engine::Log::Warning(std::string("Start-up: no packaged catalogue \"") + CATALOGUE_RESOURCE + "\"");
    return nullptr;
  }
  std::string error;
  const auto j = engine::ParseJsonText(*text, error);
  auto catalogue = std::make_shared<PuzzlePacksSO>();
  std::vector<std::string> errors;
  // A parse failure joins the same list as field errors, so the log line below can show the first
  // cause of either kind.
  if (!j) errors.push_back(error);
  if (!j || !engine::FromJsonValue(*j, *catalogue, &errors)) {
    engine::Log::Error(std::string("Start-up: packaged catalogue \"") + CATALOGUE_RESOURCE + "\" is unreadable" +
                       (errors.empty() ? std::string() : ": " + errors.front()));
    return nullptr;
  }
  catalogue->name = CATALOGUE_RESOURCE;
  return catalogue;
}

Game& BuildStartupScene(engine::World& world, StartupOptions options) {
  GameContext* context = world.GetSystem<GameContext>();
  // A context already installed on the world wins, and options.services is then left unused.
  if (!context) context = &world.AddSystem<GameContext>(std::move(options.services));

  auto* config = world.CreateObject("ConfigManager")->AddComponent<ConfigManager>();
  // A catalogue passed in by the caller takes precedence, and the packaged one is then not read at
  // all.
  config->PackData = options.catalogue ? std::move(options.catalogue) : LoadPackagedCatalogue(context->Resources());

  auto* game = world.CreateObject("Game")->AddComponent<Game>();
  game->ConfigManager = config;
  return *game;
}

}  // namespace Vantora
