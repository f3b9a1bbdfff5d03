/*
 * Checks that XML text is turned into reflected records by matching element names to field names,
 * including lists and nested records. Input that cannot be read, or does not fit the record, gives
 * null and an error in the log.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/content/XmlUtils.h"

namespace Vantora {
namespace {

// The non-empty default label makes it visible when an absent element left the field alone.
struct Inner {
  std::string label = "x";
  float weight = 0;
  REFLECT(Inner, label, weight)
};

struct Outer {
  int count = 0;
  bool enabled = false;
  std::string name;
  std::vector<int> steps;
  std::vector<Inner> items;
  Inner single;
  REFLECT(Outer, count, enabled, name, steps, items, single)
};

TEST(XmlUtilsTest, ReadsFieldsByElementName) {
  // List entries are wrapped in an element named after their type, int or Inner. The second item
  // has no weight and the unknown element matches no field; neither makes the read fail.
  const char* xml = R"(<Outer>
      <count>3</count><enabled>true</enabled><name>12</name>
      <steps><int>1</int><int>2</int></steps>
      <items><Inner><label>a</label><weight>0.5</weight></Inner><Inner><label>b</label></Inner></items>
      <single><weight>2</weight></single>
      <unknown>ignored</unknown>
    </Outer>)";
  auto out = XmlUtils::Deserialize<Outer>(xml);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->count, 3);
  EXPECT_TRUE(out->enabled);
  EXPECT_EQ(out->name, "12") << "a text field keeps digits as text";
  EXPECT_EQ(out->steps, (std::vector<int>{1, 2}));
  ASSERT_EQ(out->items.size(), 2u);
  EXPECT_EQ(out->items[0].label, "a");
  EXPECT_FLOAT_EQ(out->items[0].weight, 0.5f);
  EXPECT_EQ(out->items[1].label, "b");
  EXPECT_FLOAT_EQ(out->single.weight, 2.f);
  EXPECT_EQ(out->single.label, "x") << "absent elements keep their defaults";
}

TEST(XmlUtilsTest, BadInputGivesNullAndALogLine) {
  struct Case {
    const char* xml;
    const char* logged;
  };
  // The last case is well-formed XML whose count is not a number, so it fails at the later step
  // and the message names the record type.
  const Case cases[] = {
      {"<Outer><count>", "XML could not be read"},
      {"", "XML could not be read"},
      {"<Outer><count>three</count></Outer>", "does not read as Outer"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier case's message from satisfying a later check.
    engine::ScopedLogCapture cap;
    EXPECT_EQ(XmlUtils::Deserialize<Outer>(c.xml), nullptr) << c.xml;
    EXPECT_TRUE(cap->Contains(c.logged, engine::LogLevel::Error)) << c.xml;
  }
}

}  // namespace
}  // namespace Vantora
