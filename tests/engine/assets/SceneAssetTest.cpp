/*
 * Reads a JSON scene of two roots, loads it into a World and checks that references cross from one
 * root to the other. A second load of the same scene shows that new objects replace the old ones.
 * The failure test changes one value of the valid text per case and expects no scene and an error
 * that gives the file and the path. The fixture registers the component types first, since the
 * scene names them as text.
 */
#include "engine/assets/SceneAsset.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/assets/AssetsTestComponents.h"

namespace engine {
namespace {

using assets_test::Holder;
using assets_test::Marker;

// Two roots; the first refers into the second by path and by id.
constexpr const char* kScene = R"({
  "format": "vantora-scene", "version": 1, "name": "Main",
  "roots": [
    {"name": "Controller", "components": [{"type": "Holder", "fields": {
       "target": {"path": "Board/Slot"}, "marker": {"id": "board"}}}]},
    {"name": "Board", "id": "board", "components": [{"type": "Marker", "fields": {"count": 4}}],
     "children": [{"name": "Slot"}]}
  ]
})";

class SceneAssetTest : public ::testing::Test {
 protected:
  void SetUp() override { assets_test::RegisterTestComponents(); }
};

TEST_F(SceneAssetTest, EveryLoadBuildsFreshObjectsWithReferencesBetweenRoots) {
  auto scene = SceneAsset::ReadText(kScene, "Main.scene.json", nullptr);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->SceneName(), "Main");
  World world;
  scene->RegisterWith(world);
  ASSERT_TRUE(world.LoadSceneNow("Main"));
  GameObject* controller = world.FindByPath("Controller");
  ASSERT_TRUE(controller);
  auto* h = controller->GetComponent<Holder>();
  EXPECT_EQ(h->target.Get(), world.FindByPath("Board/Slot"));
  EXPECT_EQ(h->marker.Get(), world.FindByPath("Board")->GetComponent<Marker>());
  EXPECT_EQ(h->marker->count, 4);

  // The Ref notices when its object is destroyed, whereas the raw controller pointer dangles after
  // the next load and must not be used. Two roots afterwards, not four, show that the first set is
  // gone.
  Ref<GameObject> first = controller;
  ASSERT_TRUE(world.LoadSceneNow("Main"));
  EXPECT_FALSE(first);
  EXPECT_EQ(world.Roots().size(), 2u);
  EXPECT_EQ(world.FindByPath("Controller")->GetComponent<Holder>()->target.Get(), world.FindByPath("Board/Slot"));
}

TEST_F(SceneAssetTest, FaultsYieldNoScene) {
  // value is JSON text, so R"("")" stands for an empty JSON string. pointer uses slashes, while
  // expected uses the reader's spelling: /roots/0 becomes roots[0].
  struct Case {
    const char* what;
    const char* pointer;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"reference into another root that is not there", "/roots/0/components/0/fields/target",
       R"({"path": "Board/Nothing"})", "Main.scene.json: roots[0].components[0].fields.target"},
      {"no name", "/name", R"("")", "Main.scene.json: name: expected the scene's name"},
      {"roots not a list", "/roots", "{}", "Main.scene.json: roots: expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = Json::parse(kScene);
    doc[Json::json_pointer(c.pointer)] = Json::parse(c.value);
    // A new capture per case, so an error logged by an earlier case cannot satisfy this one.
    ScopedLogCapture cap;
    EXPECT_FALSE(SceneAsset::Read(doc, "Main.scene.json", nullptr));
    EXPECT_TRUE(cap->Contains(c.expected, LogLevel::Error));
  }
}

}  // namespace
}  // namespace engine
