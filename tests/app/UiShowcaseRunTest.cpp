// `vantora --ui-showcase` with its script: the built executable, headless, on the packaged content.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/BuiltProgram.h"

namespace {

namespace fs = std::filesystem;

// Runs the program as a child process, then judges it by what it leaves behind: exit code, log,
// screenshots and the state dump. A failed ASSERT returns early and so leaves the folder, log
// included, for inspection.
TEST(UiShowcaseRun, ScriptTapsScrollsSlidesAndScreenshotsWithoutErrors) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-ui-showcase-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shots = dir / "shots", logFile = dir / "log.txt";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          vantora_test::BuiltProgram("app/vantora") + " --headless --ui-showcase --data-dir " +
                          (dir / "data").string() + " --screenshot-dir " + shots.string() + " --script " +
                          std::string(VANTORA_SOURCE_DIR) + "/content/scripts/ui_showcase.json >" + logFile.string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream log;
  log << std::ifstream(logFile).rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
  // Both stdout and stderr go to this log, so an error line on either fails the test even when the
  // exit code is 0.
  EXPECT_EQ(log.str().find("[E]"), std::string::npos) << log.str();
  // file_size throws for a missing file, which also fails the test; the size floor catches an
  // almost empty picture.
  for (const char* png :
       {"ui-01-showcase.png", "ui-02-button-held.png", "ui-03-scrolled.png", "ui-04-slider-and-fade.png"})
    EXPECT_GT(fs::file_size(shots / png), 10000u) << png;

  // The slider was dragged to a fifth of the screen's width: well below where it started (0.65).
  const auto state = nlohmann::json::parse(std::ifstream(shots / "ui-state.json"));
  // Points into state, so it is valid only as long as state lives; it stays null when no child has
  // the name.
  const nlohmann::json* slider = nullptr;
  for (const auto& child : state["objects"][0]["children"])
    if (child["name"] == "Slider") slider = &child;
  ASSERT_TRUE(slider) << state.dump();
  const double value = (*slider)["fields"]["Slider"]["value"].get<double>();
  EXPECT_LT(value, 0.2);
  EXPECT_GE(value, 0.0);
  EXPECT_EQ((*slider)["screenRect"].size(), 4u);
  fs::remove_all(dir);
}

}  // namespace
