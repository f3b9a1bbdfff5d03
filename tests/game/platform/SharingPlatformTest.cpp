// The desktop share service: where the pictures folder is, how a shared picture is named and copied, and
// which file: links the opener accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/log/Log.h"
#include "game/platform/DesktopApplicationServices.h"
#include "game/platform/DesktopShareService.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/PicturesFolder.h"
#include "game/platform/UrlPolicy.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using namespace std::chrono;
using Vantora::DesktopShareService;
using Vantora::PicturesFolder;
using Vantora::UrlPolicy;

// Builds a lookup that stands in for the process environment. The map is captured by value, so the
// lookup stays valid after the caller's map is gone. A missing name gives nullopt, which differs
// from a variable that is set but empty.
PicturesFolder::EnvLookup Env(std::map<std::string, std::string> vars) {
  return [vars](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// A value counts only if it is in double quotes and is absolute or starts with "$HOME/". The last
// valid assignment wins, backslash escapes are removed and ".." is folded, so "$HOME/a/../b"
// becomes /home/ann/b. A value equal to the home folder itself means the user has no pictures
// folder.
TEST(PicturesFolderTest, UserDirsValues) {
  const std::filesystem::path home = "/home/ann";
  struct Case {
    const char* text;
    const char* expected;  // null: no usable value
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"  \r\n", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My\\ Pictures\"", "/home/ann/My Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/a/../b\"", "/home/ann/b"},
      {"XDG_PICTURES_DIR=\"$HOME/one\"\nXDG_PICTURES_DIR=\"$HOME/two\"", "/home/ann/two"},
      {"XDG_PICTURES_DIR=\"$HOME/\"", nullptr},  // switched off
      {"XDG_PICTURES_DIR=\"$HOME\"", nullptr},
      {"XDG_PICTURES_DIR=\"Pictures\"", nullptr},  // relative
      {"XDG_PICTURES_DIR=\"$HOMEX/p\"", nullptr},
      {"XDG_PICTURES_DIR=$HOME/p", nullptr},  // unquoted
      {"XDG_PICTURES_DIR=\"$HOME/p\x01q\"", nullptr},
      {"#XDG_PICTURES_DIR=\"$HOME/p\"", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = PicturesFolder::ParseUserDirs(c.text, home);
    if (!c.expected) {
      // The streamed `*got` is evaluated only when the expectation fails, and then the optional
      // holds a value.
      EXPECT_FALSE(got.has_value()) << *got;
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->string(), c.expected);
  }
}

TEST(PicturesFolderTest, ResolveReadsTheConfigFolderOrFallsBack) {
  vantora_test::TempFolder home;
  const std::string h = home.Path().string();
  // With no user-dirs file present the answer is "Pictures" under HOME.
  EXPECT_EQ(PicturesFolder::Resolve(Env({{"HOME", h}})), home.Path() / "Pictures");
  // An empty path means no folder could be found. A relative HOME is treated like a missing one,
  // since the result would depend on the working directory.
  EXPECT_TRUE(PicturesFolder::Resolve(Env({})).empty());
  EXPECT_TRUE(PicturesFolder::Resolve(Env({{"HOME", "relative"}})).empty());

  std::filesystem::create_directories(home.Path() / ".config");
  home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(PicturesFolder::Resolve(Env({{"HOME", h}})), home.Path() / "Bilder");
  // XDG_CONFIG_HOME wins over ~/.config.
  std::filesystem::create_directories(home.Path() / "conf");
  home.Write("conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Other\"\n");
  EXPECT_EQ(PicturesFolder::Resolve(Env({{"HOME", h}, {"XDG_CONFIG_HOME", h + "/conf"}})), home.Path() / "Other");
  // A file too large to be a user-dirs file is ignored.
  home.Write("conf/user-dirs.dirs",
             "XDG_PICTURES_DIR=\"$HOME/Other\"\n" + std::string(PicturesFolder::MAX_USER_DIRS_BYTES, '#'));
  // The oversized file still begins with a valid line. The result must be the default "Pictures",
  // neither "Other" from that first line nor "Bilder" from the file in ~/.config.
  engine::ScopedLogCapture log;
  EXPECT_EQ(PicturesFolder::Resolve(Env({{"HOME", h}, {"XDG_CONFIG_HOME", h + "/conf"}})), home.Path() / "Pictures");
  EXPECT_TRUE(log->Contains("too large", engine::LogLevel::Warning));
}

TEST(DesktopShareServiceTest, NamesAreSingleSafeComponents) {
  const Vantora::LocalTime t = local_days{year{2024} / 3 / 7} + hours{9} + minutes{5} + seconds{2};
  struct Case {
    const char* pack;
    const char* puzzle;
    const char* name;
  };
  // Replacement goes byte by byte: "../.." has five bytes and gives five underscores, and "Ünï"
  // gives "__n__" because Ü and ï take two bytes each in UTF-8. An empty part becomes "x", so the
  // name never starts with the dash. The stamp is year, month and day, then hour, minute and
  // second, padded with zeros.
  const Case cases[] = {
      {"pack_1", "cat", "pack_1-cat-20240307-090502.png"},
      {"../..", "a/b", "_____-a_b-20240307-090502.png"},
      {"", ".", "x-_-20240307-090502.png"},
      {"Ünï", "x y", "__n__-x_y-20240307-090502.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DesktopShareService::FileNameFor(c.pack, c.puzzle, t), c.name);
  }
  // Each part is cut to 48 characters, which bounds the length of the whole file name whatever the
  // ids hold.
  EXPECT_EQ(DesktopShareService::SafeComponent(std::string(100, 'a')), std::string(48, 'a'));
}

// Gives each test a home folder whose configuration points the pictures folder at "Shots", and a
// small source picture. The tests hand the service a clock that reads `now`, so they move time by
// changing that field.
class DesktopShareServiceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home.Path() / "config");
    home.Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    // Just the first four bytes follow the PNG signature, and the rest is text that tells one
    // picture from another after copying.
    home.Write("shared img.png", "\x89PNG picture one");
  }
  PicturesFolder::EnvLookup HomeEnv() {
    return Env({{"HOME", home.Path().string()}, {"XDG_CONFIG_HOME", (home.Path() / "config").string()}});
  }
  // Reads in binary mode so the comparison covers the exact bytes. A file that cannot be opened
  // gives an empty string, which fails the comparison.
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  vantora_test::TempFolder home;
  Vantora::FakeApplicationServices application;
  Vantora::LocalTime now = local_days{year{2024} / 6 / 1} + hours{18} + minutes{30};
};

TEST_F(DesktopShareServiceFolderTest, CopyLandsInTheXdgPicturesFolderAndTheFolderOpens) {
  DesktopShareService share(application, HomeEnv(), [this] { return now; });
  engine::ScopedLogCapture log;
  const auto result = share.ShareImage(home.Path() / "shared img.png", "pack_2", "cake");
  ASSERT_TRUE(result.ok);
  const auto expected = home.Path() / "Shots" / "Vantora" / "pack_2-cake-20240601-183000.png";
  EXPECT_EQ(result.savedTo, expected);
  EXPECT_EQ(Read(expected), "\x89PNG picture one");
  // No file with ".part" added to the name may remain once the share has succeeded.
  EXPECT_FALSE(std::filesystem::exists(expected.string() + ".part"));
  EXPECT_TRUE(log->Contains("Share: picture saved to " + expected.string(), engine::LogLevel::Info));

  // A later share keeps the first copy.
  now += minutes{1};
  // The source path is reused with new content, and only the clock has moved. The time stamp in
  // the name is what keeps the second copy off the first.
  home.Write("shared img.png", "\x89PNG picture two");
  const auto second = share.ShareImage(home.Path() / "shared img.png", "pack_2", "cake");
  ASSERT_TRUE(second.ok);
  EXPECT_NE(second.savedTo, expected);
  EXPECT_EQ(Read(expected), "\x89PNG picture one");
  EXPECT_EQ(Read(second.savedTo), "\x89PNG picture two");

  ASSERT_TRUE(share.OpenSharedFolder());
  ASSERT_EQ(application.opened.size(), 1u);
  // The folder is opened through the application services as a file link, and it is the "Vantora"
  // folder inside the pictures folder, not the last picture.
  EXPECT_EQ(application.opened[0], UrlPolicy::FileUrlOf(home.Path() / "Shots" / "Vantora"));
}

TEST_F(DesktopShareServiceFolderTest, FailuresAreReportedNotHidden) {
  engine::ScopedLogCapture log;
  DesktopShareService share(application, HomeEnv(), [this] { return now; });
  EXPECT_FALSE(share.ShareImage(home.Path() / "missing.png", "p", "q").ok);
  EXPECT_TRUE(log->Contains("Share: no usable picture", engine::LogLevel::Error));
  // The pictures folder's place is taken by a file.
  home.Write("Shots", "not a folder");
  // "Shots" is now a plain file, so no folder can be created below it and the share has to fail
  // with an error.
  EXPECT_FALSE(share.ShareImage(home.Path() / "shared img.png", "p", "q").ok);
  EXPECT_TRUE(log->Contains("Share: could not create", engine::LogLevel::Error));
  // With an empty environment no pictures folder can be resolved, so both sharing and opening
  // report failure instead of picking some other place.
  DesktopShareService homeless(application, Env({}), [this] { return now; });
  EXPECT_FALSE(homeless.ShareImage(home.Path() / "shared img.png", "p", "q").ok);
  EXPECT_FALSE(homeless.OpenSharedFolder());
}

TEST(UrlPolicyLocalFolderTest, OnlyExistingFoldersOpenAsFileLinks) {
  vantora_test::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "with space" / "ü");
  folder.Write("file.sh", "#!/bin/sh\n");
  const std::string base = UrlPolicy::FileUrlOf(folder.Path());
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {base, true},
      {UrlPolicy::FileUrlOf(folder.Path() / "with space" / "ü"), true},
      {"FILE://" + base.substr(7), true},
      {base + "/file.sh", false},     // a file, which the opener might run
      {base + "/nothing", false},     // no such folder
      {base + "/with space", false},  // unescaped space
      {base + "/with%20space/..", false},
      {base + "/./with%20space", false},
      {base + "/%2e%2e/", false},
      {base + "/with%20space%0a", false},
      {base + "/with%2", false},
      {base + "/with%zz", false},
      {base + "?x", false},
      {"file://host" + folder.Path().string(), false},
      {"file:", false},
      {"file://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlPolicy::IsOpenableLocalFolder(c.url), c.ok);
    // The two checks stay separate: a link that passes as a local folder must still fail the check
    // for web links.
    EXPECT_FALSE(UrlPolicy::IsOpenable(c.url));  // web links stay web links only
  }
  // Each UTF-8 byte is escaped by itself, so ü becomes %C3%BC, while the slashes between folders
  // stay as they are.
  EXPECT_EQ(UrlPolicy::FileUrlOf("/a b/ü"), "file:///a%20b/%C3%BC");
  // Turning a folder into a link and back must give the same path, including the space.
  EXPECT_EQ(*UrlPolicy::LocalFolderOf(UrlPolicy::FileUrlOf(folder.Path() / "with space")),
            folder.Path() / "with space");
}

TEST(UrlPolicyLocalFolderTest, TheDesktopOpenerGetsFoldersNotFiles) {
  vantora_test::TempFolder folder;
  folder.Write("run.sh", "#!/bin/sh\n");
  // Declared outside the block because the destructor of `services` may still call the lambda that
  // writes to it.
  std::vector<std::string> handed;
  {
    Vantora::DesktopApplicationServices services("id", [&](const std::string& url) {
      handed.push_back(url);
      return true;
    });
    // True means the link was accepted. The handler may run later, so what was handed over is
    // checked only after the block ends.
    EXPECT_TRUE(services.OpenURL(UrlPolicy::FileUrlOf(folder.Path())));
    EXPECT_FALSE(services.OpenURL(UrlPolicy::FileUrlOf(folder.Path() / "run.sh")));
  }  // the destructor opens what is still queued
  EXPECT_EQ(handed, std::vector<std::string>{UrlPolicy::FileUrlOf(folder.Path())});
}

}  // namespace
