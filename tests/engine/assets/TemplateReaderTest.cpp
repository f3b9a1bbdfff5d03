/*
 * Reads JSON templates into object trees and checks both the finished tree and the reports for
 * broken input. One valid document serves as the baseline: some tests read it as it stands, others
 * change parts of a fresh copy first. The fixture registers the test components and supplies a
 * resolver that knows a single mesh, so both are ready before a template is read. Faults come out
 * in two places, an optional list of errors and the log, and a log capture has to be alive before
 * the read to see the second.
 */
#include "engine/assets/TemplateReader.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/engine/assets/AssetsTestComponents.h"

namespace engine {
namespace {

using assets_test::Holder;
using assets_test::Marker;

// A root with a marked child and a holder that names both, by id and by path, and a mesh by name.
Json ValidTemplate() {
  // Parses anew on each call, so a test may change its copy freely. Paths in references start
  // below the object that holds them: "Kid" is a child of the root, and the root's own name is not
  // part of the path.
  return Json::parse(R"({
    "format": "vantora-template", "version": 1, "name": "thing_Obj",
    "root": {
      "name": "thing_Obj", "tag": "Puzzle", "layer": 3,
      "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [{"type": "Holder", "fields": {
        "speed": 2.5, "label": "hi", "points": [[1, 0, 0], [0, 1, 0]],
        "target": {"id": "kid"}, "marker": {"path": "Kid"}, "mesh": "quad"}}],
      "children": [
        {"name": "Kid", "id": "kid", "active": false,
         "components": [{"type": "Marker", "enabled": false, "fields": {"count": 7}}],
         "children": [{"name": "Grandkid"}]}
      ]
    }
  })");
}

// Deep or oversized outside text is an error with the origin, never a stack overflow or an abort.
TEST(TemplateReaderLimits, DeepOrHugeDocumentsAreErrors) {
  // Left empty because none of these texts names an asset.
  AssetResolver none;
  std::string deepObjects = R"({"format": "vantora-template", "version": 1, "root": )";
  // Each round adds one object and one array. With 70 rounds and the leaf, the objects are 71
  // deep, past the limit of 64, while the brackets reach only 1 + 140 + 1 = 142 levels, below 256.
  // The text therefore passes the JSON depth limit and fails on the object limit.
  for (int i = 0; i < 70; ++i) deepObjects += R"({"name": "n", "children": [)";
  deepObjects += R"({"name": "leaf"})";
  for (int i = 0; i < 70; ++i) deepObjects += "]}";
  deepObjects += "}";
  struct Case {
    std::string text;
    const char* error;
  };
  // The first text trips the limit on JSON nesting. In the second, 1e999 is too large for a
  // double, so the parser rejects the number although its syntax is fine.
  const Case cases[] = {
      {std::string(30000, '[') + std::string(30000, ']'), "nested more than 256 levels"},
      {R"({"format": "vantora-template", "version": 1, "root": {"name": "x", "transform": {"scale": [1e999, 1, 1]}}})",
       "not valid JSON"},
      {deepObjects, "objects nested more than 64 levels deep"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture cap;
    std::vector<std::string> errors;
    EXPECT_FALSE(TemplateReader::ReadTemplateText(c.text, "deep.template.json", none, &errors));
    std::string all;
    // The errors are joined because this test does not care how many there are or which one comes
    // first.
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << all.substr(0, 300);
  }
}

class TemplateReaderTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registering the components has to bear being repeated
  // within one process.
  void SetUp() override {
    assets_test::RegisterTestComponents();
    quad = std::make_shared<Mesh>("quad");
    // Captures this, so the resolver must not be used after the fixture is gone. It hands out the
    // same quad each time, which lets tests compare meshes by pointer.
    resolver = [this](const std::type_info& type, const std::string& name) -> std::shared_ptr<Asset> {
      if (type == typeid(Mesh) && name == "quad") return quad;
      return nullptr;
    };
  }
  std::shared_ptr<Mesh> quad;
  AssetResolver resolver;
};

TEST_F(TemplateReaderTest, BuildsTheTreeWithFieldsReferencesAndAssets) {
  auto tmpl = TemplateReader::ReadTemplate(ValidTemplate(), "thing.template.json", resolver);
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->name, "thing_Obj");
  const GameObject* root = tmpl->Root();
  EXPECT_EQ(root->Tag(), "Puzzle");
  EXPECT_EQ(root->Layer(), 3);
  EXPECT_EQ(root->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  // The angle gets a small tolerance, while position and scale must come through exactly.
  EXPECT_NEAR(root->GetTransform().LocalEulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(root->GetTransform().LocalScale(), Vec3(2, 2, 2));
  ASSERT_EQ(root->GetTransform().ChildCount(), 1u);
  GameObject* kid = root->GetTransform().ChildObject(0);
  EXPECT_FALSE(kid->ActiveSelf());
  // The grandchild has no "active" key of its own; it is inactive in the hierarchy because its
  // parent is.
  EXPECT_FALSE(kid->GetTransform().ChildObject(0)->ActiveInHierarchy());

  auto* h = root->GetComponent<Holder>();
  ASSERT_TRUE(h);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->label, "hi");
  EXPECT_EQ(h->points.size(), 2u);
  // The target was given by id and the marker by path, and both must end at the same child, one as
  // the object and the other as its component.
  EXPECT_EQ(h->target.Get(), kid);
  EXPECT_EQ(h->marker.Get(), kid->GetComponent<Marker>());
  EXPECT_EQ(h->mesh, quad);
  EXPECT_EQ(kid->GetComponent<Marker>()->count, 7);
  EXPECT_FALSE(kid->GetComponent<Marker>()->IsEnabled());
}

TEST_F(TemplateReaderTest, CopiesInAWorldFollowTheirOwnTree) {
  auto tmpl = TemplateReader::ReadTemplate(ValidTemplate(), "thing.template.json", resolver);
  ASSERT_TRUE(tmpl);
  World world;
  GameObject* a = world.Instantiate(*tmpl->Root());
  GameObject* b = world.Instantiate(*tmpl->Root());
  // Each copy is compared with its own child. A reference carried over unchanged would still point
  // into the template, and one shared between copies would fail for a or b. The mesh is an asset,
  // so it stays the same object in every copy.
  EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), a->GetTransform().ChildObject(0));
  EXPECT_EQ(b->GetComponent<Holder>()->marker.Get(), b->GetTransform().ChildObject(0)->GetComponent<Marker>());
  EXPECT_EQ(b->GetComponent<Holder>()->mesh, quad);
}

// The place of the fault and the reported path are separate fields because they can differ: an
// unknown key put at /root/children/0/colour is reported at root.children[0], the object that
// contains it.
struct BadCase {
  const char* what;
  const char* jsonPointer;  // where in ValidTemplate() the fault goes
  const char* replacement;  // JSON text put there
  const char* expectedPath;
  const char* expectedMessage;
};

TEST_F(TemplateReaderTest, EveryKindOfFaultNamesFileAndPathAndYieldsNothing) {
  const BadCase cases[] = {
      {"unknown component", "/root/children/0/components/1", R"({"type": "Wobbler"})",
       "root.children[0].components[1].type", "unknown component \"Wobbler\""},
      {"unknown field", "/root/components/0/fields/sped", "3", "root.components[0].fields.sped",
       "unknown field \"sped\" of Holder"},
      {"unknown object key", "/root/children/0/colour", R"("red")", "root.children[0]", "unknown key \"colour\""},
      {"reference by id that does not resolve", "/root/components/0/fields/target", R"({"id": "nobody"})",
       "root.components[0].fields.target", "does not resolve"},
      {"reference by path that does not resolve", "/root/components/0/fields/marker", R"({"path": "Kid/Nope"})",
       "root.components[0].fields.marker", "does not resolve"},
      {"reference to an object without that component", "/root/components/0/fields/marker",
       R"({"path": "Kid/Grandkid"})", "root.components[0].fields.marker", "has no Marker"},
      {"asset that does not resolve", "/root/components/0/fields/mesh", R"("circle")", "root.components[0].fields.mesh",
       "asset \"circle\" does not resolve"},
      {"wrong value type", "/root/components/0/fields/speed", R"("fast")", "root.components[0].fields.speed",
       "expected a number"},
      {"wrong value type inside a list", "/root/components/0/fields/points/1", "[1, 2]",
       "root.components[0].fields.points[1]", "expected an array of 3 numbers"},
      {"wrong transform value", "/root/transform/scale", "2", "root.transform.scale", "expected an array of 3"},
      {"duplicate id", "/root/children/0/children/0/id", R"("kid")", "root.children[0].children[0].id",
       "id \"kid\" is used twice"},
      {"missing name", "/root/children/0/children/0/name", "17", "root.children[0].children[0].name",
       "expected the object's name"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = ValidTemplate();
    // Indexing with a JSON pointer replaces a value that exists and creates one that does not.
    // That is how "sped" becomes a new field, and how components/1 extends a list that held one
    // entry. The document is rebuilt for each case so faults do not pile up.
    doc[Json::json_pointer(c.jsonPointer)] = Json::parse(c.replacement);
    ScopedLogCapture cap;
    std::vector<std::string> errors;
    auto tmpl = TemplateReader::ReadTemplate(doc, "packs/thing.template.json", resolver, &errors);
    EXPECT_FALSE(tmpl);
    // One fault must give exactly one error, with no follow-on reports. The conditional keeps the
    // failure message from reading errors[0] when the list is empty.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    // rfind with position 0 tests for a prefix. The added ": " makes the path match to its end, so
    // "root.children[0]" does not accept an error at "root.children[0].name".
    EXPECT_EQ(errors[0].rfind(std::string(c.expectedPath) + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.expectedMessage), std::string::npos) << errors[0];
    // The list holds the path and message alone; the log line puts the file's name in front of
    // them.
    EXPECT_TRUE(cap->Contains(std::string("packs/thing.template.json: ") + c.expectedPath, LogLevel::Error));
    EXPECT_TRUE(cap->Contains("Template packs/thing.template.json not loaded", LogLevel::Error));
  }
}

TEST_F(TemplateReaderTest, BrokenTextAndWrongFormatAreReported) {
  ScopedLogCapture cap;
  // No error list is passed here, so the log is the only place to look for the reason.
  EXPECT_FALSE(TemplateReader::ReadTemplateText("{\"format\": ", "cut.template.json", resolver));
  EXPECT_TRUE(cap->Contains("cut.template.json: not valid JSON", LogLevel::Error));
  EXPECT_FALSE(TemplateReader::ReadTemplateText(R"({"format": "other", "version": 1, "root": {"name": "x"}})",
                                                "other.json", resolver));
  EXPECT_TRUE(cap->Contains("other.json: format: expected \"vantora-template\"", LogLevel::Error));
}

TEST_F(TemplateReaderTest, ManyFaultsAreAllCountedButOnlyTheFirstLoggedInFull) {
  Json doc = ValidTemplate();
  Json children = Json::array();
  for (int i = 0; i < 30; ++i) children.push_back({{"name", "c"}, {"components", {{{"type", "Nope"}}}}});
  doc["root"]["children"] = children;
  // The root's Holder refers to "Kid", which the line above has replaced. Leaving it in would add
  // unresolved references to the 30 errors expected below.
  doc["root"]["components"] = Json::array();
  ScopedLogCapture cap;
  std::vector<std::string> errors;
  EXPECT_FALSE(TemplateReader::ReadTemplate(doc, "many.json", resolver, &errors));
  EXPECT_EQ(errors.size(), 30u);
  // Ten faults are logged in full and the other 30 - 10 = 20 are summed up in one line, while the
  // error list keeps all of them.
  EXPECT_EQ(cap->Count("unknown component"), 10u);
  EXPECT_TRUE(cap->Contains("many.json: 20 more errors", LogLevel::Error));
}

}  // namespace
}  // namespace engine
