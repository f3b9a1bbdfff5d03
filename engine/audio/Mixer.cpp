/*
 * Keeps a list of voices and moves through them under one lock. Play appends a voice; Render adds
 * its samples to a block, while Advance moves the same delay and position counters by arithmetic
 * alone. Both drop finished voices at the end, so an id missing from the list counts as not
 * playing.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t delayFrames) {
  // An empty clip must not become a voice: Advance takes a looping position modulo the clip's
  // length.
  if (!clip || clip->FrameCount() == 0) return 0;
  std::lock_guard lock(mutex_);
  Voice v;
  v.id = nextId_++;
  v.clip = std::move(clip);
  v.volume = volume;
  v.loop = loop;
  v.delay = std::max<int64_t>(0, delayFrames);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void Mixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_)
    if (v.id == id) v.volume = volume;
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

size_t Mixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = volume;
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

bool Mixer::Finished(const Voice& v) { return !v.loop && v.delay == 0 && v.position >= v.clip->FrameCount(); }

void Mixer::Render(float* out, int frames) {
  std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.f);
  std::lock_guard lock(mutex_);
  for (auto& v : voices_) {
    // The delay can end inside a block. With 700 frames to wait and blocks of 512, the first block
    // stays silent and leaves 188; in the second the clip starts at frame 188.
    int64_t at = std::min<int64_t>(v.delay, frames);
    v.delay -= at;
    const float* src = v.clip->Samples().data();
    const int64_t length = v.clip->FrameCount();
    const float gain = v.volume * master_;
    const bool mono = v.clip->Channels() == 1;
    // A looping clip shorter than the block goes round several times: 200 frames into a block of
    // 512 are added as 200, 200 and 112, leaving position at 112.
    while (at < frames && v.position < length) {
      const int64_t n = std::min<int64_t>(frames - at, length - v.position);
      float* dst = out + 2 * at;
      if (mono) {
        const float* s = src + v.position;
        for (int64_t i = 0; i < n; ++i) {
          const float x = s[i] * gain;
          dst[2 * i] += x;
          dst[2 * i + 1] += x;
        }
      } else {
        const float* s = src + 2 * v.position;
        for (int64_t i = 0; i < 2 * n; ++i) dst[i] += s[i] * gain;
      }
      at += n;
      v.position += n;
      if (v.position >= length && v.loop) v.position = 0;
    }
  }
  std::erase_if(voices_, Finished);
  // Clamped after summing, since voices within range can add up beyond it: 0.8 and 0.8 give 1.6,
  // written as 1.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::Advance(int64_t frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (auto& v : voices_) {
    const int64_t wait = std::min(v.delay, frames);
    v.delay -= wait;
    const int64_t left = frames - wait;
    const int64_t length = v.clip->FrameCount();
    // At position 90 of 100 with 30 frames left to move, a loop lands on 20 and a one-shot stops
    // at 100, which Finished then drops.
    v.position = v.loop ? (v.position + left) % length : std::min(length, v.position + left);
  }
  std::erase_if(voices_, Finished);
}

}  // namespace engine
