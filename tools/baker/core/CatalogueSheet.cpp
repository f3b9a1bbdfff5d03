/*
 * Draws a puzzle catalogue as one tall image, with a heading and a contact sheet for each pack.
 * LoadCataloguePacks reads the JSON and the baked files into packs, RenderCatalogueSheet stacks
 * the packs in that order, and WriteCatalogueSheet joins the two and saves the PNG. Missing
 * pictures do not stop the work: they leave blank cells, and the final result is false although
 * the sheet was written.
 */
#include "tools/baker/core/CatalogueSheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/bake/BakedFile.h"
#include "tools/baker/core/TextPainter.h"
#include "tools/png/PngCodec.h"

namespace baker {
namespace {

constexpr uint8_t kSheetBackground[4] = {236, 236, 240, 255};
constexpr uint8_t kHeadingText[3] = {30, 42, 74};

}  // namespace

// Works in two passes, because the sheet's size is known only once every band has been rendered.
// The first pass takes the widest band and adds up the heights, and the second copies the bands
// into place.
Image RenderCatalogueSheet(const std::vector<CatalogueSheetPack>& packs, int cell) {
  ContactSheetOptions options;
  options.cell = cell;
  options.columns = kCatalogueSheetColumns;
  // Text sizes follow the cell down to a minimum: 110 gives labels of 15 pixels and headings of
  // 27.
  options.labelHeight = std::max(12, cell / 7);
  const int headingHeight = std::max(20, cell / 4);
  std::vector<Image> bands;
  int width = 0, height = 0;
  for (const CatalogueSheetPack& pack : packs) {
    bands.push_back(RenderContactSheet(pack.entries, options));
    width = std::max(width, bands.back().width);
    height += headingHeight + bands.back().height;
  }
  // With no packs this is a single pixel instead of an empty image.
  Image sheet(std::max(width, 1), std::max(height, 1));
  // Painted first, since a band narrower than the widest one leaves the area to its right
  // uncovered.
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) std::copy_n(kSheetBackground, 4, sheet.At(x, y));
  }
  const TextPainter text(kDefaultLabelFont, headingHeight * 3 / 5);
  int y = 0;
  for (size_t i = 0; i < packs.size(); ++i) {
    if (text.IsOpen()) text.Draw(sheet, 8, y + headingHeight * 4 / 5, packs[i].heading, kHeadingText);
    y += headingHeight;
    const Image& band = bands[i];
    for (int row = 0; row < band.height; ++row) std::copy_n(band.At(0, row), band.width * 4, sheet.At(0, y + row));
    y += band.height;
  }
  return sheet;
}

// Adds the packs it finds to the given list. False can mean that the catalogue was unreadable or
// merely that some pictures were missing, so callers look at packs to tell the two apart.
bool LoadCataloguePacks(const std::string& cataloguePath, const std::string& bakedDir,
                        std::vector<CatalogueSheetPack>& packs) {
  std::ifstream in(cataloguePath);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in || doc.is_discarded() || !doc.contains("PacksList") || !doc["PacksList"].is_array()) {
    engine::Log::Error("baker: '" + cataloguePath + "' is not a catalogue");
    return false;
  }
  bool ok = true;
  int level = 0;
  for (const auto& pack : doc["PacksList"]) {
    // A pack without a puzzle list is passed over and does not change the result.
    if (!pack.is_object() || !pack.contains("puzzles") || !pack["puzzles"].is_array()) continue;
    const bool nested = pack.value("isNested", false);
    CatalogueSheetPack out;
    out.heading = pack.value("packUID", std::string()) + "  -  " + std::to_string(pack["puzzles"].size()) +
                  " pictures, " + (nested ? "bonus, opens after " : "opens at ") +
                  std::to_string(pack.value("needToUnlock", 0)) + (nested ? " videos" : " solved");
    for (const auto& puzzle : pack["puzzles"]) {
      const std::string uid = puzzle.is_object() ? puzzle.value("puzzleUID", std::string()) : std::string();
      // Numbers run on across packs, and nested packs neither show nor use any. After a first pack
      // of 3 and a nested one, the next pack starts at 4.
      const std::string number = nested ? std::string() : std::to_string(++level) + " ";
      const std::string path = (std::filesystem::path(bakedDir) / (uid + ".baked.json")).string();
      std::optional<BakedFile> f = uid.empty() ? std::nullopt : ReadBakedFile(path);
      if (!f) ok = false;
      // A puzzle whose picture is missing still gets an entry, so the grid shows the gap and the
      // later ones keep their places.
      out.entries.push_back({number + uid, f ? f->Picture() : BakedPicture{}});
    }
    packs.push_back(std::move(out));
  }
  return ok;
}

bool WriteCatalogueSheet(const std::string& cataloguePath, const std::string& bakedDir, const std::string& outPng,
                         int cell) {
  std::vector<CatalogueSheetPack> packs;
  const bool loaded = LoadCataloguePacks(cataloguePath, bakedDir, packs);
  // Covers an unreadable catalogue as well as one with no usable packs.
  if (packs.empty()) return false;
  if (!tools_png::SavePng(outPng, RenderCatalogueSheet(packs, cell))) return false;
  size_t pictures = 0;
  for (const auto& p : packs) pictures += p.entries.size();
  std::printf("catalogue sheet of %zu packs, %zu pictures -> %s\n", packs.size(), pictures, outPng.c_str());
  // False here still comes with a saved sheet, one in which at least one picture is blank.
  return loaded;
}

}  // namespace baker
