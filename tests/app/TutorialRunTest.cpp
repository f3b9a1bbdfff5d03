// A new player's tutorial, scripted: the built executable, headless, on the packaged "pack_0". The three
// screens show their hints in order, the next button comes up in the accent colour, the screen counter moves
// 3 -> 4 -> 5 -> 6, and after the last solve the screen is gone and the tutorial complete.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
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

std::string EnglishText(const std::string& sid) {
  const auto doc =
      nlohmann::json::parse(std::ifstream(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/Locale_en.json"));
  for (const auto& entry : doc.at("Data"))
    if (entry.at("SID") == sid) return entry.at("LString").get<std::string>();
  return sid;
}

const nlohmann::json* Child(const nlohmann::json& object, const std::string& name) {
  for (const auto& child : object.at("children"))
    if (child.at("name") == name) return &child;
  return nullptr;
}

TEST(TutorialRun, ThreeScreensWithTheirHintsAndTheNextButton) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-tutorial-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shots = dir / "shots", logFile = dir / "log.txt";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          vantora_test::BuiltProgram("app/vantora") +
                          " --headless --lang en --window-size 540x960 --data-dir " + (dir / "data").string() +
                          " --screenshot-dir " + shots.string() + " --script " + std::string(VANTORA_SOURCE_DIR) +
                          "/content/scripts/tutorial.json >" + logFile.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream log;
  log << std::ifstream(logFile).rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
  EXPECT_NE(log.str().find("Main: tutorial complete"), std::string::npos);
  EXPECT_NE(log.str().find("End Level 2 name of mushroom"), std::string::npos) << "the third solve is stored";

  // Dump n is taken with screenshot n: screens 3, its solved state, 4 and 5.
  struct Case {
    int dump;
    int screenIdx;
    const char* hintSID;
    bool nextShown;
  };
  const Case cases[] = {{1, 4, "SID_TUTOR_HINT_3", false},
                        {2, 4, "SID_TUTOR_HINT_3", true},
                        {3, 5, "SID_TUTOR_HINT_4", false},
                        {4, 6, "SID_TUTOR_HINT_5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    const auto state = nlohmann::json::parse(std::ifstream(shots / ("tut-" + std::to_string(c.dump) + "-state.json")));
    const auto& screen = state.at("objects").at(0);
    EXPECT_EQ(screen.at("fields").at("TutorialStartScreen").at("screenIdx"), c.screenIdx);
    const nlohmann::json* hint = Child(screen, "Hint");
    const nlohmann::json* next = Child(screen, "NextButton");
    ASSERT_TRUE(hint && next);
    EXPECT_EQ(hint->at("text"), EnglishText(c.hintSID));
    EXPECT_EQ(next->at("active").get<bool>(), c.nextShown);
    if (!c.nextShown) continue;

    // The accent button, a little in from its left edge (the dump's rect has its origin bottom-left).
    int w = 0, h = 0, channels = 0;
    const fs::path png = shots / "tut-2-next.png";
    unsigned char* rgb = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr) << png;
    const auto& r = next->at("screenRect");
    const int x = static_cast<int>(r[0].get<double>()) + 16;
    const int y = h - 1 - static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
    ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
    const unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
    // The primary buttons' deeper accent, under their white labels.
    EXPECT_NEAR(p[0], 0xE0, 8);
    EXPECT_NEAR(p[1], 0x6A, 8);
    EXPECT_NEAR(p[2], 0x1B, 8);
    stbi_image_free(rgb);
  }
  fs::remove_all(dir);
}

}  // namespace
