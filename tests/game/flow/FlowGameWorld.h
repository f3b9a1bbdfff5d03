#pragma once
// A started game with its configuration over a catalogue made in code, for the flow tests.
#include <memory>
#include <string>
#include <vector>

#include "game/content/ConfigManager.h"
#include "game/core/Game.h"
#include "tests/game/core/GameTestWorld.h"

namespace vantora_test {

class FlowGameWorld {
 public:
  explicit FlowGameWorld(std::vector<std::shared_ptr<PackInfo>> packs) {
    config = w.world.CreateObject("ConfigManager")->AddComponent<Vantora::ConfigManager>();
    config->PackData = std::make_shared<PuzzlePacksSO>();
    config->PackData->PacksList = std::move(packs);
    game = w.world.CreateObject("Game")->AddComponent<Vantora::Game>();
    game->ConfigManager = config;
    w.Steps(5);
  }
  void Solve(const std::string& pack, int index, uint8_t difficulty = 0) {
    game->SaveSolvedPuzzle(*config->GetPuzzleByID(index, pack), difficulty);
  }

  GameTestWorld w;
  Vantora::ConfigManager* config = nullptr;
  Vantora::Game* game = nullptr;
};

}  // namespace vantora_test
