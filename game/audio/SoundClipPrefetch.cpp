/*
 * Loads clips on a worker from construction on. `clips_` needs no lock, because Take reads it only
 * after Join.
 */
#include "game/audio/SoundClipPrefetch.h"

#include "engine/core/World.h"
#include "game/audio/SoundClipLoader.h"

namespace Vantora {

SoundClipPrefetch::SoundClipPrefetch(Loader load)
    : load_(load ? std::move(load) : Loader(&SoundClipLoader::Load)), worker_([this] { clips_ = load_(); }) {}

SoundClipPrefetch::~SoundClipPrefetch() { worker_.Join(); }

SoundClipSet SoundClipPrefetch::Take() {
  worker_.Join();
  // The first call moved `clips_` out, so a later one runs `load_` on the calling thread.
  if (taken_) return load_();
  taken_ = true;
  return std::move(clips_);
}

SoundClipSet SoundClipPrefetch::TakeOrLoad(engine::World& world) {
  if (SoundClipPrefetch* prefetch = world.GetSystem<SoundClipPrefetch>()) return prefetch->Take();
  return SoundClipLoader::Load();
}

}  // namespace Vantora
