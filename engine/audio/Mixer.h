#pragma once
// Sums the playing voices into interleaved stereo floats. The device's thread calls Render; the game's thread
// starts, stops and changes voices. One lock guards both; voices are few, so it is held only briefly.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Mixer {
 public:
  using VoiceId = uint64_t;  // 0 is never a voice

  // `delayFrames` of silence before the clip starts, counted in output frames.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t delayFrames = 0);
  void Stop(VoiceId id);
  void StopAll();
  void SetVolume(VoiceId id, float volume);
  // Playing, or still waiting out its delay.
  bool IsPlaying(VoiceId id) const;
  size_t VoiceCount() const;

  // Scales everything (0 silences the mix without stopping any voice).
  void SetMasterVolume(float volume);
  float MasterVolume() const;

  // Writes `frames` stereo frames to `out` (2 * frames floats), clamped to [-1, 1]. Finished voices drop out.
  void Render(float* out, int frames);
  // Moves every voice on by `frames` as Render would, without producing output (a silent device).
  void Advance(int64_t frames);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    int64_t delay = 0;     // frames still to wait
    int64_t position = 0;  // next frame of the clip
  };
  static bool Finished(const Voice& v);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1;
};

}  // namespace engine
