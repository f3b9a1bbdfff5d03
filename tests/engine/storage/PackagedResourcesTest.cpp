/*
 * Exercises PackagedResources against real files in a temporary folder: how a name is matched to a
 * file, which names are refused, how text is decoded and where the root folder lies. The fixture
 * builds one reader over a Resources folder inside the temporary one, and tests add files with Put
 * before they look them up. Because the root sits one level down, tests can also place files just
 * outside it.
 */
#include "engine/storage/PackagedResources.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PackagedResources;
using storage_test::TempDir;
using storage_test::WriteFile;
using std::string_literals::operator""s;

class PackagedResourcesTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared: root is built from dir, and res from
  // root. Moving one above the member it depends on would read an unconstructed object.
  TempDir dir;
  fs::path root = dir.path() / "Resources";
  PackagedResources res{root};

  void Put(const std::string& relative, std::string_view bytes) { WriteFile(root / relative, bytes); }
};

// Expected order is the bare name, then .json, .txt, .xml and .bytes. Each neighbouring pair of
// extensions has a name with both files, so swapping two neighbours fails a row.
TEST_F(PackagedResourcesTest, NameIsTriedBareThenWithEachExtensionInOrder) {
  Put("exact", "bare");
  Put("exact.json", "json");
  Put("both.json", "json");
  Put("both.txt", "txt");
  Put("text.txt", "txt");
  Put("text.xml", "xml");
  Put("markup.xml", "xml");
  Put("markup.bytes", "bytes");
  Put("blob.bytes", "bytes");
  Put("Configs/GeneralSettings.json", "nested");
  fs::create_directories(root / "folder");  // a folder of the bare name is not a resource
  Put("folder.json", "json");
  // Extensions are added to the name, not swapped for the one it has: "name.json" finds no bare
  // file and reaches name.json.txt.
  Put("name.json.txt", "double");

  const std::pair<const char*, const char*> cases[] = {
      {"exact", "bare"},  {"both", "json"},    {"text", "txt"},
      {"markup", "xml"},  {"blob", "bytes"},   {"Configs/GeneralSettings", "nested"},
      {"folder", "json"}, {"both.txt", "txt"}, {"name.json", "double"},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(res.Exists(name));
    // The placeholder makes a missing resource show up as a readable mismatch.
    EXPECT_EQ(res.LoadText(name).value_or("<missing>"), expected);
  }
}

TEST_F(PackagedResourcesTest, MissingIsNulloptWithoutWarnings) {
  Put("other.json", "{}");
  engine::ScopedLogCapture log;
  EXPECT_FALSE(res.LoadText("nope"));
  EXPECT_FALSE(res.LoadBytes("nope"));
  EXPECT_FALSE(res.Exists("nope"));
  // other.json exists, but asking for "other.xml" must not fall back to it.
  EXPECT_FALSE(res.LoadText("other.xml"));
  EXPECT_FALSE(PackagedResources(dir.path() / "no such root").LoadText("other"));
  for (const auto& r : log->Records()) EXPECT_EQ(r.level, LogLevel::Info) << r.message;
}

TEST_F(PackagedResourcesTest, NamesThatCouldLeaveTheRootAreRefused) {
  // Targets exist outside the root, so a lookup that escaped would find something.
  WriteFile(dir.path() / "secret.json", "outside");
  // Sits beside the root under the root's own name, where a name that collapsed to the root plus
  // .json would land.
  WriteFile(dir.path() / "Resources.json", "outside");
  Put("a/inside.json", "inside");
  // Names are judged by their form, not by where they end up: "../Resources/a/inside" leads back
  // to an existing file and is still refused. The s suffix keeps the embedded NULs. Without it the
  // last name would shrink to "a/inside", which is a valid resource.
  const std::string refused[] = {
      "",
      "..",
      "../secret",
      "a/../../secret",
      "a/..",
      "../Resources/a/inside",
      "/etc/passwd",
      (dir.path() / "secret").string(),
      "a\\inside",
      "..\\secret",
      "a/\0/x"s,
      "a/inside\0"s,
  };
  for (const auto& name : refused) {
    SCOPED_TRACE(testing::PrintToString(name));
    // A fresh capture for each name, so a warning from an earlier one can't satisfy the check
    // below.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(PackagedResources::IsSafeName(name));
    EXPECT_FALSE(res.LoadText(name));
    EXPECT_FALSE(res.LoadBytes(name));
    EXPECT_FALSE(res.Exists(name));
    EXPECT_TRUE(log->Contains("Refused packaged resource name", LogLevel::Warning));
  }
}

// Two dots are refused as a whole path component, not as part of a longer one such as "..data".
// Single-dot components are accepted and lead to the same file.
TEST_F(PackagedResourcesTest, DotsThatStayInsideAreAllowed) {
  Put("..data.json", "a");
  Put("a..b.json", "b");
  Put("dir/.hidden.txt", "c");
  Put("dir/inside.json", "d");
  const std::pair<const char*, const char*> cases[] = {
      {"..data", "a"}, {"a..b", "b"}, {"dir/.hidden", "c"}, {"./dir/inside", "d"}, {"dir/./inside", "d"}};
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(PackagedResources::IsSafeName(name));
    EXPECT_EQ(res.LoadText(name).value_or("<missing>"), expected);
  }
}

TEST_F(PackagedResourcesTest, TextIsDecodedByItsMarkAndBytesAreRaw) {
  // The bytes FF FE mark little-endian UTF-16, and each letter then takes two bytes, low byte
  // first. The s suffix keeps the zero bytes that a plain C string would stop at.
  const std::string utf16le =
      "\xFF\xFE"
      "h\0i\0"s;
  Put("le.txt", utf16le);
  Put("bom.json", "\xEF\xBB\xBF{}");
  EXPECT_EQ(res.LoadText("le"), "hi");
  EXPECT_EQ(res.LoadText("bom"), "{}");
  const auto bytes = res.LoadBytes("le");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), utf16le);
}

TEST_F(PackagedResourcesTest, MalformedUtf16IsLoadedWithAWarning) {
  // After the mark come the unit 0041, "A", and D83D, a high surrogate with no partner, which
  // becomes U+FFFD, or EF BF BD in UTF-8. The literal is split because A is a hex digit and would
  // otherwise be read as part of the \xFE escape.
  Put("bad.txt",
      "\xFF\xFE"
      "A\0\x3D\xD8"s);
  engine::ScopedLogCapture log;
  EXPECT_EQ(res.LoadText("bad"), "A\xEF\xBF\xBD");
  EXPECT_TRUE(log->Contains("malformed UTF-16", LogLevel::Warning));
}

TEST_F(PackagedResourcesTest, EmptyFileIsAnEmptyResource) {
  Put("empty.bytes", "");
  // An empty file gives a present but empty value, which keeps it distinct from the nullopt of a
  // missing one.
  EXPECT_EQ(res.LoadText("empty"), "");
  EXPECT_EQ(res.LoadBytes("empty"), std::vector<uint8_t>{});
}

TEST(PackagedResources, DefaultRootIsNextToTheExecutable) {
  const fs::path root = PackagedResources::DefaultRoot();
  // The folder holding the test program varies, so just the last component and absoluteness are
  // checked.
  EXPECT_EQ(root.filename(), "Resources");
  EXPECT_TRUE(root.is_absolute());
}

// The build tree keeps resources next to the executable; an install keeps them under the prefix's data folder.
TEST(PackagedResources, RootIsBesideTheExecutableElseUnderThePrefix) {
  struct Case {
    const char* name;
    bool beside, installed;
    const char* expected;  // relative to the temporary prefix
  };
  const Case cases[] = {
      {"build tree", true, false, "bin/Resources"},
      {"both: the build tree wins", true, true, "bin/Resources"},
      {"installed", false, true, "share/vantora/Resources"},
      {"neither", false, false, "bin/Resources"},
  };
  for (const auto& c : cases) {
    // A new prefix for each case, so folders made for one row don't change the next.
    TempDir prefix;
    WriteFile(prefix.path() / "bin" / "vantora", "");
    if (c.beside) fs::create_directories(prefix.path() / "bin" / "Resources");
    if (c.installed) fs::create_directories(prefix.path() / "share" / "vantora" / "Resources");
    // With neither folder present the answer is still bin/Resources, so a root can be returned
    // that doesn't exist.
    EXPECT_EQ(PackagedResources::RootFor(prefix.path() / "bin" / "vantora"), prefix.path() / c.expected) << c.name;
  }
}

}  // namespace
