#pragma once
// Where the game's clips come from. Today: a folder of WAV files with "sounds.json" listing each family's files
// in index order and the music file (the build's content/audio folder). Every caller goes through Load, so
// moving the clips into a bundle changes only this class.
#include <filesystem>
#include <optional>

#include "game/audio/SoundClipSet.h"

namespace Vantora {

class SoundClipLoader {
 public:
  static constexpr const char* INDEX_FILE = "sounds.json";

  // "content/audio" in the build tree of the running executable (beside it or one folder up), or in the
  // install's data folder beside "Resources", when present.
  static std::optional<std::filesystem::path> DefaultFolder();
  // The clips of DefaultFolder(); an empty set, with a warning, when there is none.
  static SoundClipSet Load();
  // A missing or broken index gives an empty set; a missing or broken clip leaves its place in the family
  // empty (a null clip plays nothing), so the other indices keep their meaning. Each problem is logged.
  // A music file still on its way (PackagedArrivals) is not read: the set names it in `musicArriving` instead.
  static SoundClipSet LoadFolder(const std::filesystem::path& folder);
  // One clip from a WAV file; null, logged, when it cannot be read or decoded.
  static std::shared_ptr<engine::AudioClip> LoadClipFile(const std::filesystem::path& file);
};

}  // namespace Vantora
