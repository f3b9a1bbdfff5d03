// The whole catalogue in the gallery, scripted (content/scripts/gallery_tour.json): after the tutorial the
// gallery is scrolled to each top-level pack in turn; the script checks each section's title and the level
// number of its first puzzle (numbers run on across the packs), and here every screenshot is looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/png/PngCodec.h"

namespace {

namespace fs = std::filesystem;

struct Pack {
  std::string uid;
  bool serverOnly = false;
};

std::vector<Pack> TopLevelPacks() {
  const std::string source = VANTORA_SOURCE_DIR;
  const auto catalogue = nlohmann::json::parse(std::ifstream(source + "/content/catalogue/catalogue.json"));
  const auto packaging = nlohmann::json::parse(std::ifstream(source + "/content/catalogue/packaging.json"));
  std::set<std::string> server;
  for (const auto& uid : packaging.at("serverOnly")) server.insert(uid.get<std::string>());
  std::vector<Pack> packs;
  for (const auto& p : catalogue.at("PacksList")) {
    if (p.at("isNested").get<bool>()) continue;
    const std::string uid = p.at("packUID").get<std::string>();
    packs.push_back({uid, server.count(uid) > 0});
  }
  return packs;
}

// Share of pixels whose colour differs by more than a little between two screenshots of the same size.
double ChangedShare(const baker::Image& a, const baker::Image& b) {
  size_t changed = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  }
  return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

// Distinct colours, coarsely (4 bits a channel): a blank or single-colour frame has one or two.
size_t CoarseColours(const baker::Image& img) {
  std::set<int> colours;
  for (int y = 0; y < img.height; y += 2) {
    for (int x = 0; x < img.width; x += 2) {
      const uint8_t* p = img.At(x, y);
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  }
  return colours.size();
}

// Pixels of a clear hue: the red of the solved apple and mushroom, the green of the winter pack's tree.
size_t Count(const baker::Image& img, bool (*hue)(const uint8_t*)) {
  size_t n = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) n += hue(img.At(x, y));
  }
  return n;
}
bool Red(const uint8_t* p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }
bool Green(const uint8_t* p) { return p[1] > 110 && p[0] < 100 && p[2] < 110 && p[1] > p[0] + 40; }

TEST(GalleryTourRun, EveryPackScrolledIntoViewWithItsTitleAndLevelNumbers) {
  const fs::path dir = fs::temp_directory_path() / ("vantora-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  const fs::path shots = dir / "shots", logFile = dir / "log.txt";
  // No content server: the server's packs show their download card without a size.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + (dir / "home").string() +
                          " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(VANTORA_BINARY_DIR) +
                          "/app/vantora --headless --lang en --window-size 540x960 --content-server http://127.0.0.1:9"
                          " --data-dir " +
                          (dir / "data").string() + " --screenshot-dir " + shots.string() + " --script " +
                          std::string(VANTORA_SOURCE_DIR) + "/content/scripts/gallery_tour.json >" + logFile.string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  std::stringstream log;
  log << std::ifstream(logFile).rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
  EXPECT_EQ(log.str().find("[E] automation:"), std::string::npos) << log.str();

  const std::vector<Pack> packs = TopLevelPacks();
  std::vector<baker::Image> seen;
  for (const Pack& pack : packs) {
    SCOPED_TRACE(pack.uid);
    const std::optional<baker::Image> shot = tools_png::LoadPng((shots / ("gallery-" + pack.uid + ".png")).string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    EXPECT_GT(CoarseColours(*shot), 40u) << "a drawn gallery, not a blank frame";
    // Two locked sections differ only in their titles and progress texts (about half a percent of the frame);
    // a view that did not move differs in nothing.
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_GT(ChangedShare(seen[i], *shot), 0.002) << "the same view as for " << packs[i].uid;
    }
    seen.push_back(*shot);
    if (pack.uid == "pack_0") {
      EXPECT_GT(Count(*shot, Red), 3000u) << "the tutorial's solved apple and mushroom on their tiles";
    } else if (pack.uid == "pack_winter") {
      EXPECT_GT(Count(*shot, Green), 1500u) << "the download card shows the pack's Christmas tree";
    } else if (!pack.serverOnly) {
      EXPECT_LT(Count(*shot, Red), 200u) << "a locked pack shows padlocks, no pictures";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
