/*
 * Copies a detached object tree into a world and checks what the copy carries over, what it shares
 * and where it is placed. The fixture's template holds a component with plain, nested and
 * reference fields, and Instantiate must fill them before OnCreate runs. References into the tree
 * are turned to the copy, while those pointing outside keep their object. The remaining tests
 * build small worlds of their own to check re-parenting, sibling order and lookup by path.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

// Reflected in its own right, so that copying a Holder also goes through a nested struct and the
// vector inside it.
struct Settings {
  float speed = 1;
  std::vector<int> steps;
  REFLECT(Settings, speed, steps)
};

class Holder : public Component {
 public:
  int count = 0;
  std::string title;
  Vec3 offset{0, 0, 0};
  Settings settings;
  Ref<GameObject> target;     // inside the tree: must follow the copy
  Ref<GameObject> external;   // outside the tree: must stay
  // Starting at -1 keeps three outcomes apart: -1 means OnCreate has not run, 0 that it ran before
  // the fields were copied, 7 that it ran after.
  int createdWithCount = -1;  // not reflected: shows what OnCreate saw
  void OnCreate() override { createdWithCount = count; }
  REFLECT(Holder, count, title, offset, settings, target, external)
};

// The template is owned by the fixture and the outside object by the world. The template is
// declared after the world and so is destroyed first, while the object its external reference
// names still exists.
class TemplateCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = GameObject::CreateDetached("Puzzle");
    source->GetTransform().SetLocalPosition({1, 2, 3});
    source->SetTag("Piece");
    source->SetLayer(5);
    auto* h = source->AddComponent<Holder>();
    h->count = 7;
    h->title = "fox";
    h->offset = {0.5f, 0, -1};
    h->settings.speed = 2.5f;
    h->settings.steps = {1, 2, 3};
    GameObject* child = source->AddChild(GameObject::CreateDetached("Pieces"));
    child->GetTransform().SetLocalPosition({0, 1, 0});
    // An inactive grandchild, so the copy has to reach the second level and keep the active flag
    // there.
    GameObject* hidden = child->AddChild(GameObject::CreateDetached("Hidden"));
    hidden->SetActive(false);
    h->target = child;
    outside = world.CreateObject("Outside");
    h->external = outside;
  }
  World world;
  std::unique_ptr<GameObject> source;
  GameObject* outside = nullptr;
};

TEST_F(TemplateCopyTest, DeepCopyCarriesFieldsAndRemapsInnerReferences) {
  GameObject* copy = world.Instantiate(*source);
  ASSERT_NE(copy, nullptr);
  auto* h = copy->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->title, "fox");
  EXPECT_EQ(h->offset, Vec3(0.5f, 0, -1));
  EXPECT_FLOAT_EQ(h->settings.speed, 2.5f);
  EXPECT_EQ(h->settings.steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->createdWithCount, 7) << "fields are in place before OnCreate runs";
  EXPECT_EQ(copy->Tag(), "Piece");
  EXPECT_EQ(copy->Layer(), 5);
  // Taken from the copy's own hierarchy, so a reference still pointing at the template's child
  // does not match it.
  GameObject* pieces = &copy->GetTransform().Child(0)->Owner();
  EXPECT_EQ(h->target.Get(), pieces) << "reference inside the template follows the copy";
  EXPECT_EQ(h->external.Get(), outside);
  EXPECT_FALSE(pieces->GetTransform().Child(0)->Owner().ActiveSelf());
  // The template itself is untouched and not part of the scene.
  EXPECT_EQ(source->GetComponent<Holder>()->createdWithCount, -1);
  // The two roots are the outside object and the copy; the detached template does not count.
  EXPECT_EQ(world.Roots().size(), 2u);
}

TEST_F(TemplateCopyTest, PlacementUnderParentLocalOrWorld) {
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  GameObject* local = world.Instantiate(*source, &parent->GetTransform(), false);
  EXPECT_EQ(local->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(local->GetTransform().Position(), Vec3(11, 2, 3));
  // Keeping the world placement leaves the copy at the template's x = 1, so under a parent at x =
  // 10 its local x becomes 1 - 10 = -9. The copy above keeps its local x and lands at 11.
  GameObject* kept = world.Instantiate(*source, &parent->GetTransform(), true);
  EXPECT_NEAR(kept->GetTransform().Position().x, 1.f, 1e-5f);
  EXPECT_NEAR(kept->GetTransform().LocalPosition().x, -9.f, 1e-5f);
}

TEST_F(TemplateCopyTest, CopyOfLiveCopyIsIndependent) {
  GameObject* first = world.Instantiate(*source);
  first->GetComponent<Holder>()->count = 99;
  GameObject* second = world.Instantiate(*first);
  EXPECT_EQ(second->GetComponent<Holder>()->count, 99);
  // The vector is changed on the second copy only; the first must still have its own three steps.
  second->GetComponent<Holder>()->settings.steps.push_back(4);
  EXPECT_EQ(first->GetComponent<Holder>()->settings.steps.size(), 3u);
}

TEST(ReparentTest, KeepWorldOrLocalPlacement) {
  World world;
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  a->GetTransform().SetLocalPosition({5, 0, 0});
  a->GetTransform().SetLocalScale({2, 2, 2});
  b->GetTransform().SetLocalPosition({1, 1, 0});
  // World x stays 1, so the local x is (1 - 5) / 2 = -2 under a parent at 5 with scale 2.
  // Detaching below without keeping the world placement turns that -2 into the world x.
  b->GetTransform().SetParent(&a->GetTransform(), true);
  EXPECT_NEAR(b->GetTransform().Position().x, 1.f, 1e-5f);
  EXPECT_NEAR(b->GetTransform().LocalPosition().x, -2.f, 1e-5f);
  b->GetTransform().SetParent(nullptr, false);
  EXPECT_NEAR(b->GetTransform().Position().x, -2.f, 1e-5f);
  EXPECT_EQ(world.Roots().back().get(), b);
}

TEST(SiblingTest, MoveToIndexAndLast) {
  World world;
  GameObject* p = world.CreateObject("p");
  for (const char* n : {"a", "b", "c"}) world.CreateObject(n, &p->GetTransform());
  Transform& t = p->GetTransform();
  // The order goes from a, b, c to c, a, b, which puts a at index 1; moving c last restores a, b,
  // c.
  t.Find("c")->SetSiblingIndex(0);
  EXPECT_EQ(t.Child(0)->Owner().Name(), "c");
  EXPECT_EQ(t.Find("a")->SiblingIndex(), 1u);
  t.Find("c")->SetAsLastSibling();
  EXPECT_EQ(t.Child(2)->Owner().Name(), "c");
  EXPECT_EQ(world.FindByPath("p/b"), &t.Child(1)->Owner());
}

// Rows of a list share one name; a path through them reaches any row's child, the first row holding it.
TEST(FindPathTest, SiblingsOfOneNameAreSearchedInOrder) {
  World world;
  GameObject* list = world.CreateObject("list");
  GameObject* row0 = world.CreateObject("Row", &list->GetTransform());
  GameObject* row1 = world.CreateObject("Row", &list->GetTransform());
  GameObject* a = world.CreateObject("a", &row0->GetTransform());
  GameObject* b = world.CreateObject("b", &row1->GetTransform());
  // A second "a", in the later row: "list/Row/a" now has two candidates, and the first row's must
  // win. "list/Row/b" exists only here, so the search has to go on past the first row.
  GameObject* a1 = world.CreateObject("a", &row1->GetTransform());
  const struct {
    const char* path;
    GameObject* found;
  } cases[] = {
      {"list/Row", row0},  {"list/Row/a", a},        {"list/Row/b", b}, {"list/Row/c", nullptr},
      {"list/Row/", row0}, {"list/Nope/a", nullptr}, {"list", list},
  };
  for (const auto& c : cases) EXPECT_EQ(world.FindByPath(c.path), c.found) << c.path;
  EXPECT_NE(a1, a);
}

}  // namespace
}  // namespace engine
