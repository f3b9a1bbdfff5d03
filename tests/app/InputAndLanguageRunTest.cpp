// Every way to play, scripted through the built executable headless: a new player with the keyboard alone
// (the terms, the tutorial's first puzzle solved, the next button), a touch screen's finger turning the puzzle,
// a player past the tutorial with a controller alone (the gallery, a puzzle opened and turned, back, the
// settings), and the settings page, its language list and the gallery in Japanese and in German, checked by
// their pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const unsigned char kAccent[3] = {0xFF, 0x8A, 0x3D};

struct RunResult {
  int exitCode = -1;
  std::string log;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

json ReadJson(const fs::path& p) { return json::parse(std::ifstream(p), nullptr, false); }

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Ok() const { return w > 0; }
  // Pixels with the origin at the bottom-left, as the dumps' screen rectangles give them.
  const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 3; }
};

Picture Load(const fs::path& p) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &pic.w, &pic.h, &channels, 3);
  if (!data) return {};
  pic.rgb.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 3);
  stbi_image_free(data);
  return pic;
}

bool NearColour(const unsigned char* p, const unsigned char* c, int tol) {
  return std::abs(p[0] - c[0]) <= tol && std::abs(p[1] - c[1]) <= tol && std::abs(p[2] - c[2]) <= tol;
}

// The object of a dump at `path` below the dump's root ("Root/Child" with the root's own name first); siblings
// may share a name (the gallery's rows), so every one of them is tried.
const json* FindIn(const json& list, const std::vector<std::string>& parts, size_t at) {
  for (const auto& o : list) {
    if (o.at("name") != parts[at]) continue;
    if (at + 1 == parts.size()) return &o;
    if (!o.contains("children")) continue;
    if (const json* found = FindIn(o.at("children"), parts, at + 1)) return found;
  }
  return nullptr;
}
const json* Find(const json& dump, const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts.empty() ? nullptr : FindIn(dump.at("objects"), parts, 0);
}

// The puzzle root's world Euler angles in a dump of the DragAndRotate components.
std::optional<json> PuzzleEuler(const json& node) {
  if (node.contains("fields") && node.at("fields").contains("DragAndRotate")) return node.at("euler");
  if (node.contains("children"))
    for (const auto& c : node.at("children"))
      if (auto e = PuzzleEuler(c)) return e;
  return std::nullopt;
}
std::optional<json> PuzzleEulerIn(const json& dump) {
  for (const auto& o : dump.at("objects"))
    if (auto e = PuzzleEuler(o)) return e;
  return std::nullopt;
}
// Degrees from a to b, the short way round.
double Turned(double a, double b) { return std::remainder(b - a, 360.0); }

// Ink in a label's rectangle: pixels far from the rectangle's most common colour (its background).
std::vector<bool> Ink(const Picture& pic, const json& rect) {
  const int x0 = static_cast<int>(rect[0].get<double>()), y0 = static_cast<int>(rect[1].get<double>());
  const int w = static_cast<int>(rect[2].get<double>()), h = static_cast<int>(rect[3].get<double>());
  std::vector<bool> ink;
  if (x0 < 0 || y0 < 0 || x0 + w > pic.w || y0 + h > pic.h || w <= 0 || h <= 0) return ink;
  const unsigned char* bg = pic.At(x0 + 1, y0 + 1);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) ink.push_back(!NearColour(pic.At(x, y), bg, 60));
  return ink;
}
size_t Count(const std::vector<bool>& v) { return static_cast<size_t>(std::count(v.begin(), v.end(), true)); }
size_t Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t n = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

std::string Text(const std::string& lang, const std::string& sid) {
  const auto doc = ReadJson(fs::path(VANTORA_SOURCE_DIR) / "content/Resources" / ("Locale_" + lang + ".json"));
  for (const auto& entry : doc.at("Data"))
    if (entry.at("SID") == sid) return entry.at("LString").get<std::string>();
  return sid;
}

class InputAndLanguageRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("vantora-input-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  static RunResult Vantora(const std::string& args, const std::string& name) {
    const fs::path logFile = root_ / (name + ".log");
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME SDL_VIDEODRIVER=offscreen "
        "SDL_AUDIODRIVER=dummy HOME=" +
        (root_ / "home").string() + " " VANTORA_BINARY_DIR "/app/vantora --headless --seed 7 --window-size 540x960 " +
        args + " >" + logFile.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(logFile)};
  }
  static RunResult Script(const std::string& script, const std::string& data, const std::string& extra = "--lang en") {
    return Vantora(extra + " --data-dir " + (root_ / data).string() + " --screenshot-dir " +
                       (root_ / "shots").string() + " --script " VANTORA_SOURCE_DIR "/content/scripts/" + script,
                   script);
  }
  // A player past the tutorial, made once for the tests that need one.
  static const RunResult& Veteran() {
    static const RunResult run = Script("finish_tutorial.json", "veteran");
    return run;
  }
  static fs::path Shot(const std::string& file) { return root_ / "shots" / file; }

  static inline fs::path root_;
};

TEST_F(InputAndLanguageRunTest, KeyboardAloneAcceptsTheTermsAndSolvesTheFirstPuzzle) {
  const RunResult run = Script("keyboard_tutorial.json", "keyboard");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("End Level 0"), std::string::npos) << "the first solve is stored\n" << run.log;

  // The arrows turned it to its 75 degree limit, then back onto the picture.
  const auto atLimit = PuzzleEulerIn(ReadJson(Shot("kb-2-at-limit.json")));
  ASSERT_TRUE(atLimit);
  const double limit = std::abs(std::remainder((*atLimit)[1].get<double>(), 360.0));
  EXPECT_TRUE(std::abs(limit - 75.0) < 0.5 || limit < 5.0) << "at the limit, or solved on the way: " << limit;

  // The ring around the focused next button: accent just outside its left edge.
  const json dump = ReadJson(Shot("kb-4-next-focused.json"));
  const json* next = Find(dump, "TutorialStartScreen/NextButton");
  ASSERT_NE(next, nullptr);
  const Picture pic = Load(Shot("kb-4-next-focused.png"));
  ASSERT_TRUE(pic.Ok());
  const auto& r = next->at("screenRect");
  const int x = static_cast<int>(r[0].get<double>()) - 5,
            y = static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
  ASSERT_TRUE(x >= 0 && y >= 0 && x < pic.w && y < pic.h);
  EXPECT_TRUE(NearColour(pic.At(x, y), kAccent, 12))
      << "ring pixel " << int(pic.At(x, y)[0]) << "," << int(pic.At(x, y)[1]) << "," << int(pic.At(x, y)[2]);
  EXPECT_FALSE(NearColour(pic.At(x - 6, y), kAccent, 12)) << "a thin ring, not a block";
}

TEST_F(InputAndLanguageRunTest, AFingerTurnsThePuzzle) {
  const RunResult run = Script("touch_turn.json", "touch");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto before = PuzzleEulerIn(ReadJson(Shot("touch-1-before.json")));
  const auto after = PuzzleEulerIn(ReadJson(Shot("touch-2-after.json")));
  ASSERT_TRUE(before && after);
  // Dragged to the left: a turn about the vertical axis (the first puzzle turns about no other).
  EXPECT_GT(Turned((*before)[1].get<double>(), (*after)[1].get<double>()), 3.0);
  EXPECT_NEAR(Turned((*before)[0].get<double>(), (*after)[0].get<double>()), 0.0, 0.01);
}

TEST_F(InputAndLanguageRunTest, AControllerAloneOpensAPuzzleFromTheGallery) {
  ASSERT_EQ(Veteran().exitCode, 0) << Veteran().log;
  const RunResult run = Script("gamepad_gallery.json", "veteran");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("Main: playing"), std::string::npos);

  // The focused puzzle button, named by the last focus line before the screenshot, wears the ring.
  const size_t at = run.log.rfind("Focus: Canvas/SafeArea/", run.log.find("pad-1-focus.png"));
  ASSERT_NE(at, std::string::npos) << run.log;
  const size_t begin = at + std::string("Focus: Canvas/SafeArea/").size();
  const std::string path = run.log.substr(begin, run.log.find('\n', begin) - begin);
  const json dump = ReadJson(Shot("pad-1-focus.json"));
  const json* button = Find(dump, path);
  ASSERT_NE(button, nullptr) << path;
  const Picture pic = Load(Shot("pad-1-focus.png"));
  ASSERT_TRUE(pic.Ok());
  const auto& r = button->at("screenRect");
  const int x = static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2);
  const int y = static_cast<int>(r[1].get<double>() + r[3].get<double>()) + 5;  // just above its top edge
  ASSERT_TRUE(x >= 0 && y >= 0 && x < pic.w && y < pic.h);
  EXPECT_TRUE(NearColour(pic.At(x, y), kAccent, 12)) << path;

  // The stick at full tilt for 20 frames: 4 degrees a frame, as a drag to the right.
  const auto before = PuzzleEulerIn(ReadJson(Shot("pad-2-before.json")));
  const auto after = PuzzleEulerIn(ReadJson(Shot("pad-3-turned.json")));
  ASSERT_TRUE(before && after);
  EXPECT_NEAR(Turned((*before)[1].get<double>(), (*after)[1].get<double>()), -80.0, 2.0);
}

// Japanese and German, against English: the labels read their language's texts, draw ink where the text is,
// and the ink differs from English's; the language list marks the language in use with the accent.
TEST_F(InputAndLanguageRunTest, SettingsListAndGalleryInJapaneseAndGerman) {
  ASSERT_EQ(Veteran().exitCode, 0) << Veteran().log;
  struct Shots {
    Picture settings, list, gallery;
    json settingsDump, listDump, galleryDump;
  };
  std::map<std::string, Shots> shots;
  for (const std::string lang : {"en", "ja", "de"}) {
    SCOPED_TRACE(lang);
    const RunResult run = Script("language_shots.json", "veteran", "--lang " + lang);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const char* name : {"lang-1-settings", "lang-2-list", "lang-3-gallery"})
      fs::copy_file(Shot(std::string(name) + ".png"), Shot(std::string(name) + "-" + lang + ".png"),
                    fs::copy_options::overwrite_existing);
    shots[lang] = {Load(Shot("lang-1-settings.png")),  Load(Shot("lang-2-list.png")),
                   Load(Shot("lang-3-gallery.png")),   ReadJson(Shot("lang-1-settings.json")),
                   ReadJson(Shot("lang-2-list.json")), ReadJson(Shot("lang-3-gallery.json"))};
    ASSERT_TRUE(shots[lang].settings.Ok() && shots[lang].list.Ok() && shots[lang].gallery.Ok());
  }
  struct Label {
    const char* dumpOf;  // "settings" or "gallery"
    const char* path;
    const char* sid;
  };
  const Label labels[] = {{"settings", "SettingsPanel/Title", "SID_SETTINGS"},
                          {"settings", "SettingsPanel/Panel/Row0/Label", "SID_SOUND"},
                          {"settings", "SettingsPanel/Panel/Row3/LanguageButton/Label", "SID_LANGUAGE_NAME"}};
  for (const std::string lang : {"ja", "de"}) {
    SCOPED_TRACE(lang);
    const Shots& s = shots[lang];
    const Shots& en = shots["en"];
    for (const Label& l : labels) {
      const json* node = Find(s.settingsDump, l.path);
      const json* enNode = Find(en.settingsDump, l.path);
      ASSERT_TRUE(node && enNode) << l.path;
      EXPECT_EQ(node->at("text"), Text(lang, l.sid)) << l.path;
      const auto ink = Ink(s.settings, node->at("screenRect"));
      const auto enInk = Ink(en.settings, enNode->at("screenRect"));
      ASSERT_FALSE(ink.empty()) << l.path;
      EXPECT_GT(Count(ink), 150u) << l.path << ": the text is drawn";
      EXPECT_GT(Differ(ink, enInk), 150u) << l.path << ": and it is not the English one";
    }
    // The list: every language in its own name, the one in use in the accent.
    for (const char* code : {"en", "ja", "de", "zh", "ko"}) {
      const json* button = Find(s.listDump, std::string("LanguageListPanel/Panel/Language_") + code);
      ASSERT_NE(button, nullptr) << code;
      const auto& r = button->at("screenRect");
      const unsigned char* p = s.list.At(static_cast<int>(r[0].get<double>()) + 12,
                                         static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2));
      EXPECT_EQ(NearColour(p, kAccent, 12), lang == code) << code;
      const auto ink =
          Ink(s.list,
              Find(s.listDump, std::string("LanguageListPanel/Panel/Language_") + code + "/Label")->at("screenRect"));
      EXPECT_GT(Count(ink), 150u) << code << "'s own name is drawn";
    }
    // The gallery: its title and the first pack's name in the language.
    const json* title = nullptr;
    std::function<void(const json&)> findTitle = [&](const json& node) {
      if (!title && node.contains("text") && node.at("text") == Text(lang, "SID_pack_0")) title = &node;
      if (node.contains("children"))
        for (const auto& c : node.at("children")) findTitle(c);
    };
    for (const auto& o : s.galleryDump.at("objects")) findTitle(o);
    ASSERT_NE(title, nullptr) << "the first pack's name reads " << Text(lang, "SID_pack_0");
    const auto ink = Ink(s.gallery, title->at("screenRect"));
    EXPECT_GT(Count(ink), 150u) << "the pack's name is drawn";
  }
}

}  // namespace
