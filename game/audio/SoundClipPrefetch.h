#pragma once
// The game's clips decoded on a worker while the start-up goes on: the main scene takes them when it is
// built, by then long decoded, instead of decoding two megabytes of WAV (resampled) on its own first frame.
//
//   world.AddSystem<SoundClipPrefetch>();                   // at start-up: the decoding starts
//   SoundClipSet clips = SoundClipPrefetch::TakeOrLoad(world);  // waits for it; loads at once without one
#include <functional>

#include "engine/core/BackgroundJob.h"
#include "engine/core/WorldSystem.h"
#include "game/audio/SoundClipSet.h"

namespace engine {
class World;
}

namespace Vantora {

class SoundClipPrefetch : public engine::WorldSystem {
 public:
  using Loader = std::function<SoundClipSet()>;
  // `load` runs on a worker; SoundClipLoader::Load by default.
  explicit SoundClipPrefetch(Loader load = {});
  ~SoundClipPrefetch() override;
  SoundClipPrefetch(const SoundClipPrefetch&) = delete;
  SoundClipPrefetch& operator=(const SoundClipPrefetch&) = delete;

  // The prefetched clips, once; a later call (a scene built again) loads them afresh.
  SoundClipSet Take();
  // The world's prefetched clips, or SoundClipLoader::Load() when it has none.
  static SoundClipSet TakeOrLoad(engine::World& world);

 private:
  Loader load_;
  SoundClipSet clips_;  // written by the worker before it ends
  bool taken_ = false;
  engine::BackgroundJob worker_;  // last: starts once the members above exist
};

}  // namespace Vantora
