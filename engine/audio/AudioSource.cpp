/*
 * Plays clips through the world's mixer and remembers the voice ids it gets back. Play and
 * PlayOneShot both go through Start, which records each new voice; later volume, mute and stop
 * calls reach the mixer by those ids. The mixer ends voices on its own, so Prune drops the stale
 * entries before a query is answered.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

Mixer* AudioSource::GetMixer(bool create) const {
  World* world = GetWorld();
  if (!world) return nullptr;
  if (create) return &AudioSystem::Of(*world).GetMixer();
  AudioSystem* system = world->GetSystem<AudioSystem>();
  return system ? &system->GetMixer() : nullptr;
}

Mixer::VoiceId AudioSource::Start(std::shared_ptr<const AudioClip> what, float scale, bool looping,
                                  float delaySeconds) {
  Mixer* mixer = GetMixer(true);
  if (!mixer || !what) return 0;
  Prune();
  appliedVolume_ = volume;
  appliedMute_ = mute;
  // Counted in output frames: 0.5 s becomes 22050, and negative seconds mean no delay.
  const auto delay = static_cast<int64_t>(std::lround(std::max(0.f, delaySeconds) * AudioFormat::kSampleRate));
  const Mixer::VoiceId id = mixer->Play(what, Gain(scale), looping, delay);
  // `what` is moved only now because the mixer call above needed its own copy of the pointer. Id 0
  // means the mixer refused the clip.
  if (id != 0) voices_.push_back({id, std::move(what), scale, false});
  return id;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  if (Mixer* mixer = GetMixer(false)) {
    for (const auto& v : voices_)
      if (v.main) mixer->Stop(v.id);
    std::erase_if(voices_, [](const Voice& v) { return v.main; });
  }
  // Start appends, so after a nonzero id back() is the new voice. With a null or empty clip
  // nothing is marked, though the earlier Play has already been stopped.
  if (Start(clip, 1, loop, seconds) != 0) voices_.back().main = true;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  Start(std::move(oneShot), volumeScale, false, 0);
}

void AudioSource::Stop() {
  if (Mixer* mixer = GetMixer(false))
    for (const auto& v : voices_) mixer->Stop(v.id);
  voices_.clear();
}

void AudioSource::Prune() const {
  Mixer* mixer = GetMixer(false);
  if (!mixer) return;
  std::erase_if(voices_, [mixer](const Voice& v) { return !mixer->IsPlaying(v.id); });
}

bool AudioSource::IsPlaying() const {
  Prune();
  return !voices_.empty();
}

const AudioClip* AudioSource::PlayingClip() const {
  Prune();
  // Voices are appended as they start and pruning keeps their order, so the last one is the
  // newest.
  return voices_.empty() ? nullptr : voices_.back().clip.get();
}

void AudioSource::SetVolume(float value) {
  volume = value;
  ApplyGain();
}

void AudioSource::SetMute(bool value) {
  mute = value;
  ApplyGain();
}

void AudioSource::ApplyGain() {
  appliedVolume_ = volume;
  appliedMute_ = mute;
  Mixer* mixer = GetMixer(false);
  if (!mixer) return;
  for (const auto& v : voices_) mixer->SetVolume(v.id, Gain(v.scale));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnUpdate() {
  if (volume != appliedVolume_ || mute != appliedMute_) ApplyGain();
}

}  // namespace engine
