#pragma once
// The baker's output file ("*.baked.json"), read by the content pipeline and the contact sheet.
//
// {
//   "format": "vantora-baked-picture", "version": 1,
//   "name": "fox",                                   // puzzle UID or file stem
//   "source": {"kind": "emoji", "codepoint": "1F98A"} | {"kind": "png", "path": "..."},
//   "seed": 1, "targetTriangles": 350,
//   "width": 136, "height": 128,                     // source image, pixels
//   "displacementRange": 0.97,                       // largest depth a piece may get
//   "pieces": [
//     {"centre": [x, y, z], "vertices": [[x, y, z], [x, y, z], [x, y, z]], "color": [r, g, b, a]}
//   ]
// }
//
// Units: the picture's larger side spans 1, centred on the origin, y up, picture in the x-y plane and
// depth along +z. "vertices" are relative to the centre's in-plane position (their z is 0), counter-
// clockwise seen from +z. "color" is 0-255 sRGB with straight alpha. Pieces keep triangle order.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/bake/BakedPicture.h"
#include "game/bake/PieceCut.h"

namespace baker {

inline constexpr const char* kBakedFormat = "vantora-baked-picture";
inline constexpr int kBakedVersion = 1;

struct BakedFile {
  std::string name;
  std::string sourceKind;  // "emoji" or "png"
  std::string sourceRef;   // code point ("1F98A") or path
  uint64_t seed = 1;
  int targetTriangles = 0;
  int width = 0;
  int height = 0;
  float displacementRange = 0.f;
  std::vector<BakedPiece> pieces;

  // The flat picture again: each piece's vertices moved back to its in-plane centre.
  BakedPicture Picture() const;
};

nlohmann::ordered_json ToJson(const BakedFile& file);
// Logs an error naming the fault and returns nothing on a document that isn't a baked picture.
std::optional<BakedFile> FromJson(const nlohmann::json& doc);

// The file's text, as WriteBakedFile writes it.
std::string BakedFileText(const BakedFile& file);

bool WriteBakedFile(const std::string& path, const BakedFile& file);
std::optional<BakedFile> ReadBakedFile(const std::string& path);

}  // namespace baker
