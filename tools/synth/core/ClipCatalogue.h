#pragma once
// Every clip the game ships, by file name and the sound family it belongs to, and the writer that puts them
// on disk together with a manifest the game reads to fill its clip families.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/core/Clip.h"

namespace synth {

// Mirrors the game's effect families (their numbers are stored in scenes), plus the music track.
enum class ClipFamily {
  ButtonClick,
  PuzzleSuccess,
  PuzzleConnect,
  GalleryClick,
  AddToGallery,
  ExclamationVoice,
  Music
};

// "BTN_CLICK", "PUZZLE_SUCCESS", ...; "MUSIC" for the track.
std::string_view FamilyName(ClipFamily family);
// The game's stored number of the family; -1 for the music, which is no effect.
int FamilySoundType(ClipFamily family);

inline constexpr double kEffectPeakDb = -3.0;
inline constexpr double kMusicPeakDb = -9.0;
inline constexpr int kExclamationCount = 6;

struct ClipRecipe {
  std::string fileName;
  ClipFamily family;
  double peakDb;
  std::function<Clip()> render;
};

// The effects and the music loop.
std::vector<ClipRecipe> SynthRecipes();
// Chimes written under the exclamation voices' names when no speech synthesiser is at hand.
std::vector<ClipRecipe> ChimeRecipes();

// Renders and levels one clip. Effects get short edge fades; the music loop is left untouched at its ends.
Clip Render(const ClipRecipe& recipe);

// JSON listing each family's files in index order, the voices included (another step writes those).
std::string Manifest(const std::vector<ClipRecipe>& recipes);

inline constexpr std::string_view kManifestFile = "sounds.json";

// Writes every recipe's WAV into `dir` (created if missing). False when any file could not be written.
bool WriteClips(const std::vector<ClipRecipe>& recipes, const std::filesystem::path& dir);
// Writes `Manifest(recipes)` as `dir`/sounds.json.
bool WriteManifest(const std::vector<ClipRecipe>& recipes, const std::filesystem::path& dir);

}  // namespace synth
