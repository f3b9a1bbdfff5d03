#pragma once
// A scene: two to a few emoji subjects laid out on one backdrop, baked as a single puzzle picture.
//
// content/art/scenes/<name>.scene.json:
//   {"size": 512,
//    "backdrop": {"shape": "circle" | "square" | "rounded" | "none", "colour": "#BFE3FF",
//                 "bands": [{"colour": "#6FBF5A", "from": 0.72, "to": 1, "wave": 0.02, "waves": 3}]},
//    "subjects": [{"emoji": "1F3E0", "at": [0.35, 0.62], "size": 0.42, "flip": false}, ...]}
//
// Places are shares of the square canvas, y down: "at" is a subject's centre, "size" its larger side.
// Bands are horizontal strips of the backdrop (ground, sea) from "from" to "to", their top edge a sine of
// "wave" height and "waves" periods across. Subjects are drawn in order, later ones over earlier ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace baker {

enum class BackdropShape { None, Circle, Square, Rounded };

struct SceneBand {
  uint8_t rgba[4] = {0, 0, 0, 255};
  float from = 0.f, to = 1.f;
  float wave = 0.f, waves = 0.f;
};

struct SceneSubject {
  uint32_t codepoint = 0;
  float x = 0.5f, y = 0.5f;
  float size = 0.5f;
  bool flip = false;
};

struct SceneDescription {
  int size = 512;
  BackdropShape shape = BackdropShape::None;
  uint8_t backdrop[4] = {0, 0, 0, 0};
  std::vector<SceneBand> bands;
  std::vector<SceneSubject> subjects;
};

inline constexpr size_t kMaxSceneFileBytes = 64 * 1024;
inline constexpr size_t kMaxSceneSubjects = 8;
inline constexpr size_t kMaxSceneBands = 6;

// Strict: an unknown key, a value out of range, a malformed colour or code point, no subject or more than
// kMaxSceneSubjects give one error line "<where>: <json path>: <problem>" (no path for the whole document) and nothing.
std::optional<SceneDescription> ParseSceneDescription(std::string_view text, const std::string& where);
std::optional<SceneDescription> ReadSceneDescription(const std::string& path);

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColour(std::string_view text, uint8_t out[4]);

// Scene names in picture lists: lower-case letters, digits and '_', 1 to 64 of them, so a name never leaves
// the scenes folder.
bool IsSceneName(std::string_view name);

}  // namespace baker
