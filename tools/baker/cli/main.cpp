// vantora-bake: turns pictures into low-poly puzzle pieces and renders contact sheets of the results.
//
//   vantora-bake --emoji 1F98A --out DIR/fox.baked.json [--name fox] [--triangles N] [--seed S]
//   vantora-bake --png picture.png --out DIR/name.baked.json [--name NAME] [--triangles N] [--seed S]
//   vantora-bake --scene content/art/scenes/cottage.scene.json --out DIR/cottage.baked.json [--triangles N]
//   vantora-bake --pictures content/art/pictures.json --out DIR [--triangles N]
//   vantora-bake --contact-sheet --out sheet.png [--cell 256] a.baked.json b.baked.json ...
//   vantora-bake --contact-sheet --catalogue catalogue.json --baked DIR --out sheet.png [--cell 110]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/bake/BakedFile.h"
#include "tools/baker/core/BakedContactSheet.h"
#include "tools/baker/core/CatalogueSheet.h"
#include "tools/baker/core/EmojiSource.h"
#include "tools/baker/core/PictureBaker.h"
#include "tools/baker/core/SceneCompositor.h"
#include "tools/cli/CommandLine.h"
#include "tools/png/PngCodec.h"

namespace {

// An empty string means the option was not given, and that is how the mode is chosen later.
// triangles and seed are optional values, so leaving them out can be told apart from any number
// and keeps the defaults of BakeOptions.
struct Args {
  std::string emoji, png, scene, pictures, out, name, catalogue, baked, font = baker::kDefaultEmojiFont;
  bool contactSheet = false;
  std::optional<int> triangles;
  int cell = 256;
  std::optional<uint64_t> seed;
  std::vector<std::string> inputs;
};

// "DIR/fox.baked.json" -> "fox"
std::string StemOf(const std::string& path) {
  std::string stem = std::filesystem::path(path).filename().string();
  // The longest ending comes first. If ".json" were tried before ".baked.json", "fox.baked.json"
  // would become "fox.baked".
  for (const char* ext : {".baked.json", ".json", ".png"}) {
    const std::string e = ext;
    // The name must be longer than the ending, so a file called just ".png" keeps its name instead
    // of becoming empty. Other endings, as in "fox.jpg", are left on.
    if (stem.size() > e.size() && stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
      return stem.substr(0, stem.size() - e.size());
    }
  }
  return stem;
}

// Copies only what the command line set, and the remaining fields keep their defaults. BakeList
// changes its copy again for each entry.
baker::BakeOptions OptionsFrom(const Args& a) {
  baker::BakeOptions o;
  if (a.triangles) o.targetTriangles = *a.triangles;
  if (a.seed) o.seed = *a.seed;
  return o;
}

bool Write(const std::string& path, const baker::BakedFile& f, double ms) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name has no parent folder to create. An error here is not reported by itself: if
  // the folder is still missing, writing the file fails and that decides the result.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!baker::WriteBakedFile(path, f)) return false;
  // The time printed is the bake alone, as measured by Timed, without the writing.
  std::printf("%s: %zu pieces, %.1f ms -> %s\n", f.name.c_str(), f.pieces.size(), ms, path.c_str());
  return true;
}

// Runs the given bake once and stores its duration in ms, even when the bake returns nothing.
// Callers open the font beforehand, so that is not counted. The steady clock keeps the figure
// right if the system time is changed meanwhile.
template <typename F>
std::optional<baker::BakedFile> Timed(F&& bake, double& ms) {
  const auto t0 = std::chrono::steady_clock::now();
  std::optional<baker::BakedFile> f = bake();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return f;
}

// Bakes the single picture named by --emoji, --scene or --png and returns the exit code: 0 when
// the file was written, 1 when baking or writing failed, 2 when the code point cannot be parsed.
int BakeOne(const Args& a) {
  const baker::BakeOptions options = OptionsFrom(a);
  const std::string name = a.name.empty() ? StemOf(a.out) : a.name;
  double ms = 0;
  std::optional<baker::BakedFile> f;
  // main has already made sure that exactly one source is set, so the last branch can take the PNG
  // without a test. The font is opened only in the two branches that draw from it, and a PNG bakes
  // without it.
  if (!a.emoji.empty()) {
    const std::optional<uint32_t> cp = baker::ParseCodepoint(a.emoji);
    if (!cp) {
      std::fprintf(stderr, "not a code point: %s\n", a.emoji.c_str());
      return 2;
    }
    const baker::EmojiSource font(a.font);
    f = Timed([&] { return baker::BakeEmoji(font, *cp, options, name); }, ms);
  } else if (!a.scene.empty()) {
    const baker::EmojiSource font(a.font);
    f = Timed([&] { return baker::BakeScene(font, a.scene, options, name, a.scene); }, ms);
  } else {
    f = Timed([&] { return baker::BakePngFile(a.png, options, name); }, ms);
  }
  // Write is reached only when the bake gave a result, which is what makes *f valid here.
  return f && Write(a.out, *f, ms) ? 0 : 1;
}

// Bakes every entry of a picture list: {"pictures": [{"uid": "fox", "emoji": "1F98A", ...}, ...]}; an entry
// with "scene": "cottage" instead of an emoji bakes scenes/cottage.scene.json beside the list.
int BakeList(const Args& a) {
  std::ifstream in(a.pictures);
  // With exceptions turned off, bad JSON gives a discarded value, which is tested below together
  // with the shape of the document.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in || doc.is_discarded() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
    engine::Log::Error("baker: '" + a.pictures + "' is not a picture list");
    return 1;
  }
  // Opened once and shared by all entries.
  const baker::EmojiSource font(a.font);
  int failures = 0;
  // An entry that fails is counted and the rest are still baked. A single failure is enough to
  // make the exit code 1, so a script can notice it even though most files were written.
  for (const auto& entry : doc["pictures"]) {
    const std::string uid = entry.value("uid", std::string());
    const std::string scene = entry.value("scene", std::string());
    const std::optional<uint32_t> cp = baker::ParseCodepoint(entry.value("emoji", std::string()));
    // The uid is required because it names both the puzzle and its file. When an entry has an
    // emoji and a scene, the emoji is used.
    if (uid.empty() || (!cp && !baker::IsSceneName(scene))) {
      engine::Log::Error("baker: picture list entry without uid, or without an emoji or a scene name: " + entry.dump());
      ++failures;
      continue;
    }
    baker::BakeOptions options = OptionsFrom(a);
    // --triangles wins over the entry: with --triangles 200, an entry asking for 500 gets 200. The
    // seed goes the other way, and an entry's own seed replaces the one from --seed.
    if (!a.triangles && entry.contains("triangles")) options.targetTriangles = entry.value("triangles", 350);
    if (entry.contains("seed")) options.seed = entry.value("seed", uint64_t{1});
    double ms = 0;
    const std::string sceneRef = "scenes/" + scene + ".scene.json";
    // Scenes are found relative to the list and not to the working folder:
    // content/art/pictures.json with scene "cottage" reads content/art/scenes/cottage.scene.json.
    // BakeScene also gets the short relative form, which does not depend on where the list lies.
    const std::string scenePath = (std::filesystem::path(a.pictures).parent_path() / sceneRef).string();
    const auto f = Timed(
        [&] {
          return cp ? baker::BakeEmoji(font, *cp, options, uid)
                    : baker::BakeScene(font, scenePath, options, uid, sceneRef);
        },
        ms);
    // The output folder and uid make the path, so "fox" with --out DIR goes to DIR/fox.baked.json.
    if (!f || !Write((std::filesystem::path(a.out) / (uid + ".baked.json")).string(), *f, ms)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

// Has two modes. With a catalogue the pictures come from the --baked folder and the input files
// are not looked at. Without one, the sheet shows the input files in the order given.
int ContactSheet(const Args& a) {
  if (!a.catalogue.empty()) {
    const int cell = std::clamp(a.cell, 32, 2048);
    return baker::WriteCatalogueSheet(a.catalogue, a.baked, a.out, cell) ? 0 : 1;
  }
  std::vector<baker::ContactSheetEntry> entries;
  int failures = 0;
  // A file that cannot be read is left out and the sheet is still made from the others, but the
  // exit code becomes 1.
  for (const std::string& path : a.inputs) {
    std::optional<baker::BakedFile> f = baker::ReadBakedFile(path);
    if (!f) {
      ++failures;
      continue;
    }
    // Uses the name stored in the file, or the file name if that is empty, with the number of
    // pieces after it, as in "fox (24)".
    const std::string label =
        (f->name.empty() ? StemOf(path) : f->name) + " (" + std::to_string(f->pieces.size()) + ")";
    entries.push_back({label, f->Picture()});
  }
  // Nothing readable means no sheet is written at all.
  if (entries.empty()) {
    engine::Log::Error("baker: no baked pictures to show");
    return 1;
  }
  baker::ContactSheetOptions sheet;
  // The limits keep a mistyped --cell from giving an unusably small or a huge image.
  sheet.cell = std::clamp(a.cell, 32, 2048);
  // A tenth of the cell but at least 12 pixels, so the text stays readable: 256 gives 25, and 110
  // gives 12 instead of 11.
  sheet.labelHeight = std::max(12, sheet.cell / 10);
  if (!tools_png::SavePng(a.out, baker::RenderContactSheet(entries, sheet))) return 1;
  std::printf("contact sheet of %zu pictures -> %s\n", entries.size(), a.out.c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Turns pictures into low-poly puzzle pieces and renders contact sheets of the results.\n"
      "  vantora-bake --emoji CODEPOINT --out FILE.baked.json [--name NAME] [--triangles N] [--seed S]\n"
      "  vantora-bake --png FILE.png --out FILE.baked.json [--name NAME] [--triangles N] [--seed S]\n"
      "  vantora-bake --scene FILE.scene.json --out FILE.baked.json [--name NAME] [--triangles N] [--seed S]\n"
      "  vantora-bake --pictures LIST.json --out DIR [--triangles N]\n"
      "  vantora-bake --contact-sheet --out SHEET.png [--cell PIXELS] A.baked.json [B.baked.json ...]\n"
      "  vantora-bake --contact-sheet --catalogue CATALOGUE.json --baked DIR --out SHEET.png [--cell PIXELS]",
      "vantora-bake"};
  tools_cli::Prepare(app);
  Args a;
  auto* emoji = app.add_option("--emoji", a.emoji, "bake the emoji of this code point (hex, such as 1F98A)");
  auto* png = app.add_option("--png", a.png, "bake this picture");
  auto* scene = app.add_option("--scene", a.scene, "bake this scene description");
  auto* pictures = app.add_option("--pictures", a.pictures, "bake every entry of this picture list");
  auto* sheet = app.add_flag("--contact-sheet", a.contactSheet, "render the given baked files side by side");
  app.add_option("--out", a.out, "the baked file, the folder for a list, or the contact sheet PNG")->required();
  app.add_option("--name", a.name, "the puzzle's name (default: the output's file name)");
  app.add_option("--font", a.font, "the emoji font")->capture_default_str();
  app.add_option("--triangles", a.triangles, "target number of triangles");
  app.add_option("--seed", a.seed, "seed of the triangulation");
  app.add_option("--cell", a.cell, "contact sheet cell size in pixels");
  auto* catalogue =
      app.add_option("--catalogue", a.catalogue, "a contact sheet of this catalogue's packs, in gallery order");
  app.add_option("--baked", a.baked, "the folder of baked pictures for --catalogue");
  app.add_option("inputs", a.inputs, "baked files of a contact sheet");
  // The five modes rule each other out in pairs. CLI11 applies excludes in both directions, so
  // each pair is named once and the lines get shorter.
  emoji->excludes(png)->excludes(scene)->excludes(pictures)->excludes(sheet);
  png->excludes(scene)->excludes(pictures)->excludes(sheet);
  scene->excludes(pictures)->excludes(sheet);
  pictures->excludes(sheet);
  catalogue->needs(sheet);
  // A value here means the program should end now with that code. The fields of a are filled in
  // only after this call.
  if (const auto code = tools_cli::Parse(app, argc, argv)) return *code;
  // The exclusions allow at most one mode but do not demand one, so having none is caught here.
  if (!a.contactSheet && a.emoji.empty() && a.png.empty() && a.scene.empty() && a.pictures.empty())
    return tools_cli::UsageError(app, "one of --emoji, --png, --scene, --pictures or --contact-sheet is needed");
  // This has to come before the check on input files, because the contact sheet is the one mode
  // that takes them.
  if (a.contactSheet) return ContactSheet(a);
  if (!a.inputs.empty()) return tools_cli::UsageError(app, "input files are only for --contact-sheet");
  if (!a.pictures.empty()) return BakeList(a);
  return BakeOne(a);
}
