#pragma once
// The scene's interface sounds and music: two sources (music, effects), the clip families, and the player's two
// switches kept in the preference store ("SOUND_VOLUME", "BG_MUSIC_VOLUME": 1 on, 0 off; the value is also the
// source's volume). IsMuted and IsBGMuted mirror the stored switches from the first frame on.
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/audio/SoundClipSet.h"
#include "game/audio/SoundType.h"
#include "game/content/AManager.h"

namespace Vantora {

class SoundManager : public AManager<SoundManager> {
 public:
  static constexpr const char* SOUND_VOLUME_KEY = "SOUND_VOLUME";
  static constexpr const char* BG_MUSIC_VOLUME_KEY = "BG_MUSIC_VOLUME";

  using Clip = std::shared_ptr<engine::AudioClip>;

  engine::Ref<engine::AudioSource> BGSource;
  engine::Ref<engine::AudioSource> UISource;
  std::vector<Clip> BtnClickSounds;
  std::vector<Clip> SuccessSounds;
  std::vector<Clip> ConnectSounds;
  std::vector<Clip> ClickInGallery;
  std::vector<Clip> AddToGallery;
  std::vector<Clip> UIExclamationVoice;
  bool IsMuted = false;
  bool IsBGMuted = false;
  REFLECT(SoundManager, BGSource, UISource, BtnClickSounds, SuccessSounds, ConnectSounds, ClickInGallery, AddToGallery,
          UIExclamationVoice, IsMuted, IsBGMuted)

  // An object "SoundManager" with the manager, a looping music source "BGSource" playing `clips.music` from the
  // start, and an effect source "UISource", the families filled from `clips`. Music still on its way
  // (`clips.musicArriving`) is loaded and started, unless the player has it off, when it lands.
  static SoundManager* CreateInScene(engine::World& world, const SoundClipSet& clips);
  static constexpr float MUSIC_ARRIVAL_POLL_SECONDS = 0.25f;
  // Fills the families (and the music source's clip, when there is one) from `clips`.
  void SetClips(const SoundClipSet& clips);

  int UISoundVolume() const;
  void SetUISoundVolume(int value);
  int BGMusicVolume() const;
  void SetBGMusicVolume(int value);

  // One clip of `sound`'s family on the effect source, cutting the effect in progress. Index < 0 picks at
  // random; Delay in seconds. Nothing while the effects are off or there is no effect source.
  void PlaySound(SoundType sound, int Index = -1, float Delay = 0);
  // `ClipToPlay` on the effect source after `delay` seconds, whatever the switch says by then.
  void PlaySoundWithDelay(Clip ClipToPlay, float delay);
  // The settings page's switches: flip, store, and apply to the source.
  void MuteUISounds();
  void MuteBG();

  // The family of `sound`; empty for a value outside the list.
  std::span<const Clip> Family(SoundType sound) const;
  // A uniformly chosen clip; null for an empty family.
  static Clip GetRandom(std::span<const Clip> audioClips);
  // The clip at Index; null when the family is empty or Index is out of range.
  static Clip GetSoundByIndex(std::span<const Clip> audioClips, int Index);

  void OnCreate() override;
  void OnStart() override;

 private:
  void MirrorSwitches();
  engine::Routine PlayAfter(Clip clip, float delay);
  engine::Routine PlayMusicWhenThere(std::filesystem::path file);
  static float SourceVolume(int stored);
};

}  // namespace Vantora
