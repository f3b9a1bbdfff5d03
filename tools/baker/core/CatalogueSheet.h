#pragma once
// The whole catalogue on one sheet: one band per pack in gallery order, a heading with the pack's UID, its
// size and its unlock rule, then its pictures at gallery-tile size, each labelled with the level number the
// gallery gives it (nested bonus puzzles have none) and its UID.
#include <string>
#include <vector>

#include "game/bake/RgbaImage.h"
#include "tools/baker/core/BakedContactSheet.h"

namespace baker {

struct CatalogueSheetPack {
  std::string heading;
  std::vector<ContactSheetEntry> entries;
};

inline constexpr int kCatalogueSheetColumns = 12;

Image RenderCatalogueSheet(const std::vector<CatalogueSheetPack>& packs, int cell);

// Reads the catalogue and every puzzle's "<uid>.baked.json" from `bakedDir`. A missing or broken picture is
// logged and drawn as an empty cell, so the sheet still shows the rest; the result is false then.
bool LoadCataloguePacks(const std::string& cataloguePath, const std::string& bakedDir,
                        std::vector<CatalogueSheetPack>& packs);

bool WriteCatalogueSheet(const std::string& cataloguePath, const std::string& bakedDir, const std::string& outPng,
                         int cell);

}  // namespace baker
