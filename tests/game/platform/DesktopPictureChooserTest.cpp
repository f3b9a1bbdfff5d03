/*
 * Runs the picture chooser against a shell script that takes the dialog program's name and sits
 * first on PATH. Answer writes the script with a fixed output and exit status, ChoosePicture runs
 * it, and Args reads back the arguments it was given. PATH belongs to the whole process, so SetUp
 * saves it and TearDown puts it back. The last tests check how the launcher captures a program's
 * output.
 */
#include "game/platform/DesktopPictureChooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/BuiltProgram.h"

namespace {

namespace fs = std::filesystem;

// A stand-in dialog program first on PATH: it records its arguments and answers what the test says.
class DesktopPictureChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("vantora-chooser-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // Each call replaces the script. `printed` goes between single quotes in the shell text, so it
  // must not hold a single quote itself; line breaks are fine.
  void Answer(const std::string& printed, int status) {
    const fs::path program = dir / Vantora::DesktopPictureChooser::kProgram;
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                           << (dir / "args").string() << "'\nprintf '%s' '" << printed << "'\nexit " << status << "\n";
    // The stream above is a temporary, closed at the end of its statement, so the script is
    // complete before it can be run.
    fs::permissions(program, fs::perms::owner_all);
  }
  // One line per argument of the latest run, as the script overwrites the file each time.
  std::string Args() const {
    std::ifstream in(dir / "args");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(DesktopPictureChooserTest, TheAnswerIsOneAbsolutePathOrNothing) {
  const struct {
    const char* printed;
    int status;
    std::optional<fs::path> chosen;
  } cases[] = {
      {"/home/p/Pictures/cat.jpg\n", 0, fs::path("/home/p/Pictures/cat.jpg")},
      {"/home/p/with space/ёлка.png", 0, fs::path("/home/p/with space/ёлка.png")},
      {"", 1, std::nullopt},                   // cancelled
      {"/home/p/cat.jpg\n", 5, std::nullopt},  // the dialog failed
      {"cat.jpg\n", 0, std::nullopt},          // not absolute
      {"/a.png\n/b.png\n", 0, std::nullopt},   // more than one
      {"\n", 0, std::nullopt},
  };
  engine::ScopedLogCapture log;
  Vantora::DesktopPictureChooser chooser(nullptr, false);
  EXPECT_FALSE(chooser.IsAvailable()) << "no dialog program yet (the machine has none either)";
  for (const auto& c : cases) {
    Answer(c.printed, c.status);
    // The same chooser said no before the script existed, so PATH is looked up again on each
    // question.
    EXPECT_TRUE(chooser.IsAvailable());
    // A non-zero status wins over a printed path: /home/p/cat.jpg with status 5 gives nothing. One
    // trailing line break is cut off.
    EXPECT_EQ(chooser.ChoosePicture("Add a picture"), c.chosen) << c.printed << " / " << c.status;
  }
}

TEST_F(DesktopPictureChooserTest, TheTitleIsOneArgumentNeverParsed) {
  Answer("/x.png", 0);
  Vantora::DesktopPictureChooser chooser(nullptr, false);
  ASSERT_TRUE(chooser.ChoosePicture("Pick \"one\" $(id); `id` | & 'x'"));
  EXPECT_EQ(Args(),
            "--file-selection\n--title=Pick \"one\" $(id); `id` | & 'x'\n"
            "--file-filter=PNG, JPEG, WebP | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP\n");
}

TEST(SpawnProcessLauncher, OutputIsReadUpToItsLimit) {
  Vantora::SpawnProcessLauncher launcher;
  std::string out;
  // Output past the limit is cut, here to 3 of 6 bytes, without turning the status into a failure.
  EXPECT_EQ(launcher.RunForOutput({"printf", "%s", "abcdef"}, out, 3), 0);
  EXPECT_EQ(out, "abc");
  // Output is handed over even when the program exits with an error.
  EXPECT_EQ(launcher.RunForOutput({"sh", "-c", "printf x; exit 4"}, out, 100), 4);
  EXPECT_EQ(out, "x");
}

TEST(SpawnProcessLauncher, AProgramThatIsNotThereGivesNoOutput) {
  // qemu-user runs the spawn as a plain fork: a missing program shows there only as the child's exit 127.
  if (vantora_test::UnderEmulation()) GTEST_SKIP() << "under qemu-user a failed spawn is not reported as such";
  Vantora::SpawnProcessLauncher launcher;
  std::string out;
  engine::ScopedLogCapture log;
  EXPECT_EQ(launcher.RunForOutput({"no-such-program-vantora"}, out, 100), -1);
}

}  // namespace
