/*
 * Turns lists of recipes into WAV files and the JSON manifest that names them. A recipe carries
 * only a name, a family, a peak level and a function, so building or listing recipes costs no
 * synthesis; the sound is made when Render calls that function. WriteClips renders and writes one
 * clip at a time, while Manifest works from names and families alone.
 */
#include "tools/synth/core/ClipCatalogue.h"

#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "tools/synth/core/InterfaceSounds.h"
#include "tools/synth/core/MusicLoop.h"
#include "tools/synth/core/Signal.h"
#include "tools/synth/core/Wav.h"

namespace synth {
namespace {

// Sets which families the manifest lists and in what order. Music is left out because Manifest
// gives it a key of its own; an effect family missing here would be missing from the JSON too.
constexpr ClipFamily kEffectFamilies[] = {ClipFamily::ButtonClick,   ClipFamily::PuzzleSuccess,
                                          ClipFamily::PuzzleConnect, ClipFamily::GalleryClick,
                                          ClipFamily::AddToGallery,  ClipFamily::ExclamationVoice};

// The index goes into both the file name and the call to `make`: "click" with count 3 gives
// click_0.wav to click_2.wav, from make(0) to make(2). The lambda copies `make` and `i`, since it
// runs long after the loop has ended.
void AddFamily(std::vector<ClipRecipe>& out, std::string_view stem, ClipFamily family, int count, Clip (*make)(int)) {
  for (int i = 0; i < count; ++i) {
    out.push_back(
        {std::string(stem) + "_" + std::to_string(i) + ".wav", family, kEffectPeakDb, [make, i] { return make(i); }});
  }
}

}  // namespace

std::string_view FamilyName(ClipFamily family) {
  switch (family) {
    case ClipFamily::ButtonClick:
      return "BTN_CLICK";
    case ClipFamily::PuzzleSuccess:
      return "PUZZLE_SUCCESS";
    case ClipFamily::PuzzleConnect:
      return "PUZZLE_CONNECT";
    case ClipFamily::GalleryClick:
      return "GALLERY_CLICK";
    case ClipFamily::AddToGallery:
      return "ADD_TO_GALLERY";
    case ClipFamily::ExclamationVoice:
      return "UI_EXCL_VOICE";
    case ClipFamily::Music:
      return "MUSIC";
  }
  return "MUSIC";
}

// Not the enumerator's position: GalleryClick is 3 in the enum but 4 here, so a cast can't replace
// the switch.
int FamilySoundType(ClipFamily family) {
  switch (family) {
    case ClipFamily::ButtonClick:
      return 0;
    case ClipFamily::PuzzleSuccess:
      return 1;
    case ClipFamily::PuzzleConnect:
      return 2;
    case ClipFamily::GalleryClick:
      return 4;
    case ClipFamily::AddToGallery:
      return 5;
    case ClipFamily::ExclamationVoice:
      return 6;
    case ClipFamily::Music:
      return -1;
  }
  return -1;
}

std::vector<ClipRecipe> SynthRecipes() {
  std::vector<ClipRecipe> out;
  AddFamily(out, "click", ClipFamily::ButtonClick, 3, ButtonClick);
  AddFamily(out, "success", ClipFamily::PuzzleSuccess, 2, PuzzleSuccess);
  AddFamily(out, "connect", ClipFamily::PuzzleConnect, 2, PuzzleConnect);
  AddFamily(out, "gallery_click", ClipFamily::GalleryClick, 3, GalleryClick);
  AddFamily(out, "add_to_gallery", ClipFamily::AddToGallery, 2, AddToGallery);
  out.push_back({"music_loop.wav", ClipFamily::Music, kMusicPeakDb, [] { return MusicLoop(); }});
  return out;
}

std::vector<ClipRecipe> ChimeRecipes() {
  std::vector<ClipRecipe> out;
  AddFamily(out, "exclamation", ClipFamily::ExclamationVoice, kExclamationCount, ExclamationChime);
  return out;
}

Clip Render(const ClipRecipe& recipe) {
  Clip clip = recipe.render();
  if (recipe.family != ClipFamily::Music) {
    // A fraction of a millisecond in keeps the click's attack; the last eighth fades so no tail ends on a cut.
    FadeEdges(clip.samples, static_cast<size_t>(clip.sampleRate / 5000), clip.samples.size() / 8);
  }
  // Levelled after the fades, so a peak that a fade has lowered doesn't leave the clip quieter
  // than `peakDb`.
  NormalizePeak(clip.samples, recipe.peakDb);
  return clip;
}

std::string Manifest(const std::vector<ClipRecipe>& recipes) {
  std::vector<ClipRecipe> all = recipes;
  for (ClipRecipe& chime : ChimeRecipes()) {
    bool present = false;
    for (const ClipRecipe& r : recipes) present = present || r.fileName == chime.fileName;
    // Matching by file name keeps a list that already holds the chimes from naming them twice.
    if (!present) all.push_back(std::move(chime));
  }
  std::string json = "{\n  \"families\": {";
  bool firstFamily = true;
  for (ClipFamily family : kEffectFamilies) {
    json += firstFamily ? "\n" : ",\n";
    firstFamily = false;
    json += "    \"" + std::string(FamilyName(family)) + "\": {\"type\": " + std::to_string(FamilySoundType(family)) +
            ", \"clips\": [";
    bool firstClip = true;
    for (const ClipRecipe& r : all) {
      // A family without recipes still gets its entry, with an empty clip list.
      if (r.family != family) continue;
      json += (firstClip ? "\"" : ", \"") + r.fileName + "\"";
      firstClip = false;
    }
    json += "]}";
  }
  json += "\n  }";
  for (const ClipRecipe& r : all) {
    if (r.family == ClipFamily::Music) json += ",\n  \"music\": \"" + r.fileName + "\"";
  }
  json += "\n}\n";
  return json;
}

bool WriteClips(const std::vector<ClipRecipe>& recipes, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing folder is no error, so `ec` is tested and not the return value, which is false in
  // that case.
  if (ec) {
    engine::Log::Error("synth: cannot create " + dir.string() + ": " + ec.message());
    return false;
  }
  bool ok = true;
  // WriteWav stands left of `&&` so that one failure doesn't skip the remaining clips.
  for (const ClipRecipe& recipe : recipes) ok = WriteWav(dir / recipe.fileName, Render(recipe)) && ok;
  return ok;
}

// Doesn't create `dir`; for a new folder WriteClips has to run first.
bool WriteManifest(const std::vector<ClipRecipe>& recipes, const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kManifestFile;
  std::ofstream file(path, std::ios::trunc);
  file << Manifest(recipes);
  // A failed open also leaves the stream in a failed state, so this one check covers it.
  if (!file) {
    engine::Log::Error("synth: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace synth
