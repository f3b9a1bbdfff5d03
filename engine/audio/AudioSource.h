#pragma once
// A sound emitter on an object: its own clip (music, loops) plus one-shots, with a volume and a mute that
// apply to everything it is playing. Stops everything when disabled or destroyed.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays `clip` each time the source becomes enabled
  REFLECT(AudioSource, clip, volume, loop, mute, playOnAwake)

  // `clip` from its start, replacing an earlier Play (one-shots go on).
  void Play();
  // `clip` after `seconds` of output time.
  void PlayDelayed(float seconds);
  // `oneShot` once, alongside whatever plays; `volumeScale` on top of the source's volume.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Everything this source plays, its clip and one-shots.
  void Stop();
  bool IsPlaying() const;
  // The clip of the newest voice still playing; null when silent. Lets tests and dumps see what is heard.
  const AudioClip* PlayingClip() const;

  // Apply at once; assigning the fields directly takes effect at the next frame.
  void SetVolume(float value);
  void SetMute(bool value);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Voice {
    Mixer::VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float scale = 1;
    bool main = false;  // started by Play, not a one-shot
  };
  // Only playing makes the world's audio system; stopping and asking never do.
  Mixer* GetMixer(bool create) const;
  Mixer::VoiceId Start(std::shared_ptr<const AudioClip> what, float scale, bool looping, float delaySeconds);
  float Gain(float scale) const { return mute ? 0.f : volume * scale; }
  void ApplyGain();
  void Prune() const;

  mutable std::vector<Voice> voices_;
  float appliedVolume_ = 1;
  bool appliedMute_ = false;
};

}  // namespace engine
