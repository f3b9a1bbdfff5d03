/*
 * Turns a folder of WAV files and its JSON index into a SoundClipSet. Load finds the folder
 * through DefaultFolder and passes it to LoadFolder, which reads the index and sends the named
 * files through LoadClip. A bad entry is passed over, so a partly broken folder still gives its
 * other clips. Music comes out either as a decoded clip or as a path for the sound manager to load
 * later.
 */
#include "game/audio/SoundClipLoader.h"

#include "game/platform/PackagedArrivals.h"

#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/core/JsonText.h"
#include "engine/core/SafeNames.h"
#include "engine/log/Log.h"
#include "engine/storage/PackagedResources.h"

namespace Vantora {

namespace {

constexpr size_t kMaxIndexBytes = size_t{1} << 20;

std::shared_ptr<engine::AudioClip> LoadClip(const std::filesystem::path& folder, const std::string& file) {
  // Clip names come from the index file and never leave its folder.
  if (!engine::IsSinglePathComponent(file)) {
    engine::Log::Error("SoundClipLoader: clip name \"" + engine::EscapeForLog(file) +
                       "\" is not a single file name; skipped");
    return nullptr;
  }
  std::string error;
  const auto bytes = engine::ReadFileBytes(folder / file, engine::AudioClip::kMaxWavBytes, error);
  if (!bytes) {
    engine::Log::Error("SoundClipLoader: missing clip " + (folder / file).string() + " (" + error + ")");
    return nullptr;
  }
  // This only views the bytes as uint8_t, without a copy, so `bytes` has to outlive the FromWav
  // call. The clip is named after the file without its extension: "click.wav" becomes "click".
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  return engine::AudioClip::FromWav(std::filesystem::path(file).stem().string(),
                                    std::span<const uint8_t>(data, bytes->size()));
}

// Must agree with the SoundType enumerators, as LoadFolder casts the number straight to that enum.
// A new family needs a change here and in SoundManager's SetClips and Family.
bool IsKnownType(int type) { return type >= 0 && type <= 6 && type != 3; }

}  // namespace

std::optional<std::filesystem::path> SoundClipLoader::DefaultFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    // No executable file (the browser build): the page puts the clips under its own root.
    const std::filesystem::path here = std::filesystem::path("content") / "audio";
    if (std::filesystem::exists(here / INDEX_FILE, ec)) return here;
    return std::nullopt;
  }
  // The build tree (beside the executable or one folder up), then an install's data folder.
  for (const auto& base :
       {exe.parent_path(), exe.parent_path().parent_path(), engine::PackagedResources::RootFor(exe).parent_path()}) {
    const auto folder = base / "content" / "audio";
    // Looks for the index rather than the folder, so a content/audio without sounds.json is passed
    // over and the next base is tried. With `ec` a failed check counts as absent instead of
    // throwing.
    if (std::filesystem::exists(folder / INDEX_FILE, ec)) return folder;
  }
  return std::nullopt;
}

SoundClipSet SoundClipLoader::Load() {
  const auto folder = DefaultFolder();
  if (!folder) {
    engine::Log::Warning("SoundClipLoader: no content/audio folder next to the executable; the game plays no sounds");
    return {};
  }
  return LoadFolder(*folder);
}

SoundClipSet SoundClipLoader::LoadFolder(const std::filesystem::path& folder) {
  SoundClipSet set;
  const auto indexPath = folder / INDEX_FILE;
  std::string error;
  const auto text = engine::ReadFileBytes(indexPath, kMaxIndexBytes, error);
  if (!text) {
    engine::Log::Error("SoundClipLoader: missing " + indexPath.string() + " (" + error + ")");
    return set;
  }
  const auto parsed = engine::ParseJsonText(*text, error);
  if (!parsed || !parsed->is_object()) {
    engine::Log::Error("SoundClipLoader: " + indexPath.string() + " is not a JSON object" +
                       (parsed ? std::string() : " (" + error + ")"));
    return set;
  }
  const engine::Json& index = *parsed;
  if (const auto families = index.find("families"); families != index.end() && families->is_object()) {
    for (const auto& [name, family] : families->items()) {
      const auto type = family.find("type");
      const auto clips = family.find("clips");
      // The order of the tests matters: each iterator is compared with end() before it is
      // dereferenced, and the integer test comes before get<int>().
      if (type == family.end() || !type->is_number_integer() || !IsKnownType(type->get<int>()) ||
          clips == family.end() || !clips->is_array()) {
        engine::Log::Error("SoundClipLoader: family \"" + engine::EscapeForLog(name) +
                           "\" needs a known \"type\" and a \"clips\" list");
        continue;
      }
      // Two families with the same type share one list: if the first has 3 clips, the second's
      // first clip gets index 3.
      auto& list = set.families[static_cast<SoundType>(type->get<int>())];
      // For ["a.wav", 7, "c.wav"] the list becomes a, null, c, and index 2 is still c.
      for (const auto& file : *clips)
        list.push_back(file.is_string() ? LoadClip(folder, file.get<std::string>()) : nullptr);
    }
  } else {
    engine::Log::Error("SoundClipLoader: " + indexPath.string() + " has no \"families\"");
  }
  if (const auto music = index.find("music"); music != index.end() && music->is_string()) {
    const std::string file = music->get<std::string>();
    // A name that fails the path test goes to LoadClip, which logs it and returns null, so it is
    // not joined to the folder here.
    if (engine::IsSinglePathComponent(file) && PackagedArrivals::IsArriving((folder / file).string()))
      set.musicArriving = folder / file;
    else
      set.music = LoadClip(folder, file);
  }
  return set;
}

std::shared_ptr<engine::AudioClip> SoundClipLoader::LoadClipFile(const std::filesystem::path& file) {
  return LoadClip(file.parent_path(), file.filename().string());
}

}  // namespace Vantora
