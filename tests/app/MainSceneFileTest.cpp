#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AppStartupScene.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/World.h"

namespace {

// The shipped main scene must read against the components the game registers; a renamed field or
// component would otherwise only show at run time, as a game that stays in the start-up scene.
TEST(MainSceneFileTest, ShippedSceneReadsAndBuilds) {
  vantora_app::RegisterAppComponents();
  std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/scenes/Main.scene.json");
  ASSERT_TRUE(in) << "scene file missing";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  auto scene = engine::SceneAsset::ReadText(text.str(), "Main.scene.json", nullptr, &errors);
  ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(scene->SceneName(), "Main");
}

}  // namespace
