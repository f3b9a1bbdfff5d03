// vantora-bake: turns pictures into low-poly puzzle pieces and renders contact sheets of the results.
//
//   vantora-bake --emoji 1F98A --out DIR/fox.baked.json [--name fox] [--triangles N] [--seed S]
//   vantora-bake --png picture.png --out DIR/name.baked.json [--name NAME] [--triangles N] [--seed S]
//   vantora-bake --pictures content/art/pictures.json --out DIR [--triangles N]
//   vantora-bake --contact-sheet --out sheet.png [--cell 256] a.baked.json b.baked.json ...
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
#include "tools/baker/core/BakedFile.h"
#include "tools/baker/core/ContactSheet.h"
#include "tools/baker/core/EmojiSource.h"
#include "tools/baker/core/PictureBaker.h"
#include "tools/baker/core/PngFile.h"

namespace {

struct Args {
  std::string emoji, png, pictures, out, name, font = baker::kDefaultEmojiFont;
  bool contactSheet = false;
  std::optional<int> triangles;
  int cell = 256;
  std::optional<uint64_t> seed;
  std::vector<std::string> inputs;
};

int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  vantora-bake --emoji CODEPOINT --out FILE.baked.json [--name NAME] [--triangles N] [--seed S]\n"
               "  vantora-bake --png FILE.png --out FILE.baked.json [--name NAME] [--triangles N] [--seed S]\n"
               "  vantora-bake --pictures LIST.json --out DIR [--triangles N]\n"
               "  vantora-bake --contact-sheet --out SHEET.png [--cell PIXELS] A.baked.json [B.baked.json ...]\n"
               "  --font PATH overrides the emoji font\n");
  return 2;
}

std::optional<Args> Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    try {
      if (k == "--contact-sheet") {
        a.contactSheet = true;
        continue;
      }
      if (k.rfind("--", 0) != 0) {
        a.inputs.push_back(k);
        continue;
      }
      if (!(v = value())) return std::nullopt;
      if (k == "--emoji") {
        a.emoji = *v;
      } else if (k == "--png") {
        a.png = *v;
      } else if (k == "--pictures") {
        a.pictures = *v;
      } else if (k == "--out") {
        a.out = *v;
      } else if (k == "--name") {
        a.name = *v;
      } else if (k == "--font") {
        a.font = *v;
      } else if (k == "--triangles") {
        a.triangles = std::stoi(*v);
      } else if (k == "--seed") {
        a.seed = std::stoull(*v);
      } else if (k == "--cell") {
        a.cell = std::stoi(*v);
      } else {
        return std::nullopt;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "bad value for %s\n", k.c_str());
      return std::nullopt;
    }
  }
  return a;
}

// "DIR/fox.baked.json" -> "fox"
std::string StemOf(const std::string& path) {
  std::string stem = std::filesystem::path(path).filename().string();
  for (const char* ext : {".baked.json", ".json", ".png"}) {
    const std::string e = ext;
    if (stem.size() > e.size() && stem.compare(stem.size() - e.size(), e.size(), e) == 0) {
      return stem.substr(0, stem.size() - e.size());
    }
  }
  return stem;
}

baker::BakeOptions OptionsFrom(const Args& a) {
  baker::BakeOptions o;
  if (a.triangles) o.targetTriangles = *a.triangles;
  if (a.seed) o.seed = *a.seed;
  return o;
}

bool Write(const std::string& path, const baker::BakedFile& f, double ms) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!baker::WriteBakedFile(path, f)) return false;
  std::printf("%s: %zu pieces, %.1f ms -> %s\n", f.name.c_str(), f.pieces.size(), ms, path.c_str());
  return true;
}

template <typename F>
std::optional<baker::BakedFile> Timed(F&& bake, double& ms) {
  const auto t0 = std::chrono::steady_clock::now();
  std::optional<baker::BakedFile> f = bake();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return f;
}

int BakeOne(const Args& a) {
  const baker::BakeOptions options = OptionsFrom(a);
  const std::string name = a.name.empty() ? StemOf(a.out) : a.name;
  double ms = 0;
  std::optional<baker::BakedFile> f;
  if (!a.emoji.empty()) {
    const std::optional<uint32_t> cp = baker::ParseCodepoint(a.emoji);
    if (!cp) {
      std::fprintf(stderr, "not a code point: %s\n", a.emoji.c_str());
      return 2;
    }
    const baker::EmojiSource font(a.font);
    f = Timed([&] { return baker::BakeEmoji(font, *cp, options, name); }, ms);
  } else {
    f = Timed([&] { return baker::BakePngFile(a.png, options, name); }, ms);
  }
  return f && Write(a.out, *f, ms) ? 0 : 1;
}

// Bakes every entry of a picture list: {"pictures": [{"uid": "fox", "emoji": "1F98A", ...}, ...]}.
int BakeList(const Args& a) {
  std::ifstream in(a.pictures);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in || doc.is_discarded() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
    engine::Log::Error("baker: '" + a.pictures + "' is not a picture list");
    return 1;
  }
  const baker::EmojiSource font(a.font);
  int failures = 0;
  for (const auto& entry : doc["pictures"]) {
    const std::string uid = entry.value("uid", std::string());
    const std::optional<uint32_t> cp = baker::ParseCodepoint(entry.value("emoji", std::string()));
    if (uid.empty() || !cp) {
      engine::Log::Error("baker: picture list entry without uid or emoji: " + entry.dump());
      ++failures;
      continue;
    }
    baker::BakeOptions options = OptionsFrom(a);
    if (!a.triangles && entry.contains("triangles")) options.targetTriangles = entry.value("triangles", 350);
    if (entry.contains("seed")) options.seed = entry.value("seed", uint64_t{1});
    double ms = 0;
    const auto f = Timed([&] { return baker::BakeEmoji(font, *cp, options, uid); }, ms);
    if (!f || !Write((std::filesystem::path(a.out) / (uid + ".baked.json")).string(), *f, ms)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

int ContactSheet(const Args& a) {
  std::vector<baker::ContactSheetEntry> entries;
  int failures = 0;
  for (const std::string& path : a.inputs) {
    std::optional<baker::BakedFile> f = baker::ReadBakedFile(path);
    if (!f) {
      ++failures;
      continue;
    }
    const std::string label =
        (f->name.empty() ? StemOf(path) : f->name) + " (" + std::to_string(f->pieces.size()) + ")";
    entries.push_back({label, f->Picture()});
  }
  if (entries.empty()) {
    engine::Log::Error("baker: no baked pictures to show");
    return 1;
  }
  baker::ContactSheetOptions sheet;
  sheet.cell = std::clamp(a.cell, 32, 2048);
  sheet.labelHeight = std::max(12, sheet.cell / 10);
  if (!baker::SavePng(a.out, baker::RenderContactSheet(entries, sheet))) return 1;
  std::printf("contact sheet of %zu pictures -> %s\n", entries.size(), a.out.c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Args> args = Parse(argc, argv);
  if (!args || args->out.empty()) return Usage();
  const int modes = (args->contactSheet ? 1 : 0) + (args->emoji.empty() ? 0 : 1) + (args->png.empty() ? 0 : 1) +
                    (args->pictures.empty() ? 0 : 1);
  if (modes != 1) return Usage();
  if (args->contactSheet) return ContactSheet(*args);
  if (!args->inputs.empty()) return Usage();
  if (!args->pictures.empty()) return BakeList(*args);
  return BakeOne(*args);
}
