/*
 * Plays interface effects and music through two audio sources and keeps the player's on/off
 * choices in step with the preference store. CreateInScene builds the sources, hands them to the
 * manager and fills the clip lists, while OnCreate and OnStart copy the stored switches into the
 * flags that playback tests. PlaySound picks a clip from a family and plays it at once or leaves
 * it to the PlayAfter routine. Music still arriving is polled for by a routine of its own.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/audio/SoundClipLoader.h"
#include "game/platform/GameContext.h"
#include "game/platform/PackagedArrivals.h"

namespace Vantora {

namespace {

engine::PrefStore& Prefs(const engine::Component& component) { return GameContext::Of(*component.GetWorld()).Prefs(); }

}  // namespace

SoundManager* SoundManager::CreateInScene(engine::World& world, const SoundClipSet& clips) {
  engine::GameObject* root = world.CreateObject(kTypeName);
  engine::GameObject* music = world.CreateObject("BGSource", &root->GetTransform());
  engine::GameObject* effects = world.CreateObject("UISource", &root->GetTransform());
  auto* bg = music->AddComponent<engine::AudioSource>();
  bg->clip = clips.music;
  bg->loop = true;
  auto* ui = effects->AddComponent<engine::AudioSource>();
  auto* manager = root->AddComponent<SoundManager>();
  if (!manager) return nullptr;
  manager->BGSource = bg;
  manager->UISource = ui;
  manager->SetClips(clips);
  // Music starts now; the first frame stops it again when the player switched it off.
  bg->Play();
  if (!clips.musicArriving.empty()) manager->StartRoutine(manager->PlayMusicWhenThere(clips.musicArriving));
  return manager;
}

// `file` is taken by value because the routine outlives the call that started it; a reference into
// the caller's clip set could dangle after the first wait.
engine::Routine SoundManager::PlayMusicWhenThere(std::filesystem::path file) {
  while (PackagedArrivals::IsArriving(file.string())) co_await engine::WaitSeconds{MUSIC_ARRIVAL_POLL_SECONDS};
  Clip music = SoundClipLoader::LoadClipFile(file);  // logged when it did not come
  if (!music || !BGSource) co_return;
  // The clip is set before the mute test, so that music arriving while switched off is in place
  // when MuteBG later calls Play.
  BGSource->clip = std::move(music);
  if (IsBGMuted) co_return;
  BGSource->Play();
  engine::Log::Info("SoundManager: the music came and plays");
}

// A family missing from `clips` ends up as an empty list, replacing what was there. A set without
// music leaves the music source's clip alone.
void SoundManager::SetClips(const SoundClipSet& clips) {
  auto family = [&clips](SoundType type) {
    auto it = clips.families.find(type);
    return it == clips.families.end() ? std::vector<Clip>{} : it->second;
  };
  BtnClickSounds = family(SoundType::BTN_CLICK);
  SuccessSounds = family(SoundType::PUZZLE_SUCCESS);
  ConnectSounds = family(SoundType::PUZZLE_CONNECT);
  ClickInGallery = family(SoundType::GALLERY_CLICK);
  AddToGallery = family(SoundType::ADD_TO_GALLERY);
  UIExclamationVoice = family(SoundType::UI_EXCL_VOICE);
  if (clips.music && BGSource) BGSource->clip = clips.music;
}

int SoundManager::UISoundVolume() const { return Prefs(*this).GetInt(SOUND_VOLUME_KEY, 1); }
// Writes the stored switch only; IsMuted and the source's volume stay as they are. MuteUISounds
// changes all three together.
void SoundManager::SetUISoundVolume(int value) { Prefs(*this).SetInt(SOUND_VOLUME_KEY, value); }
int SoundManager::BGMusicVolume() const { return Prefs(*this).GetInt(BG_MUSIC_VOLUME_KEY, 1); }
void SoundManager::SetBGMusicVolume(int value) { Prefs(*this).SetInt(BG_MUSIC_VOLUME_KEY, value); }

// Maps the stored switch to a volume: 5 becomes 1 and -2 becomes 0, each with a warning.
float SoundManager::SourceVolume(int stored) {
  if (stored != 0 && stored != 1)
    engine::Log::Warning("SoundManager: stored sound switch " + std::to_string(stored) +
                         " is neither 0 nor 1; the source volume is clamped");
  return static_cast<float>(std::clamp(stored, 0, 1));
}

void SoundManager::MirrorSwitches() {
  IsMuted = UISoundVolume() == 0;
  IsBGMuted = BGMusicVolume() == 0;
}

void SoundManager::OnCreate() {
  AManager<SoundManager>::OnCreate();
  // Early too, so a sound asked for before the first frame already respects the stored switch.
  MirrorSwitches();
}

void SoundManager::OnStart() {
  MirrorSwitches();
  if (IsBGMuted && BGSource) BGSource->Stop();
  if (BGSource) BGSource->SetVolume(SourceVolume(BGMusicVolume()));
  if (UISource) UISource->SetVolume(SourceVolume(UISoundVolume()));
}

// The span views the member vector itself, so it must not be kept across a SetClips call, which
// replaces the vectors.
std::span<const SoundManager::Clip> SoundManager::Family(SoundType sound) const {
  switch (sound) {
    case SoundType::BTN_CLICK:
      return BtnClickSounds;
    case SoundType::PUZZLE_SUCCESS:
      return SuccessSounds;
    case SoundType::PUZZLE_CONNECT:
      return ConnectSounds;
    case SoundType::GALLERY_CLICK:
      return ClickInGallery;
    case SoundType::ADD_TO_GALLERY:
      return AddToGallery;
    case SoundType::UI_EXCL_VOICE:
      return UIExclamationVoice;
  }
  return {};
}

SoundManager::Clip SoundManager::GetRandom(std::span<const Clip> audioClips) {
  if (audioClips.empty()) return nullptr;
  return audioClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(audioClips.size())))];
}

SoundManager::Clip SoundManager::GetSoundByIndex(std::span<const Clip> audioClips, int Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= audioClips.size()) return nullptr;
  return audioClips[static_cast<size_t>(Index)];
}

void SoundManager::PlaySound(SoundType sound, int Index, float Delay) {
  engine::AudioSource* source = UISource.Get();
  if (!source || IsMuted) return;
  // Stops before the clip is looked up, so a request that finds no clip still silences the effect
  // in progress. With three clips, Index 2 plays the last one, 3 plays nothing and -1 picks at
  // random.
  source->Stop();
  const auto family = Family(sound);
  Clip clip = Index < 0 ? GetRandom(family) : GetSoundByIndex(family, Index);
  if (!clip) return;
  if (Delay > 0)
    StartRoutine(PlayAfter(std::move(clip), Delay));
  else
    source->PlayOneShot(std::move(clip));
}

// Unlike PlaySound, this neither tests IsMuted nor stops the source first.
void SoundManager::PlaySoundWithDelay(Clip ClipToPlay, float delay) {
  if (!ClipToPlay) return;
  StartRoutine(PlayAfter(std::move(ClipToPlay), delay));
}

engine::Routine SoundManager::PlayAfter(Clip clip, float delay) {
  co_await engine::WaitSeconds{delay};
  // The source is looked up after the wait, not before, as it may have gone in the meantime; the
  // routine then ends without a sound.
  if (engine::AudioSource* source = UISource.Get()) source->PlayOneShot(clip);
}

// A toggle in both directions: stored 1 gives IsMuted true, stored 0 and volume 0; a second call
// gives IsMuted false, stored 1 and volume 1.
void SoundManager::MuteUISounds() {
  const int v = UISoundVolume();
  IsMuted = v > 0;
  const int stored = v < 1 ? 1 : 0;
  SetUISoundVolume(stored);
  if (UISource) UISource->SetVolume(static_cast<float>(stored));
}

void SoundManager::MuteBG() {
  const int v = BGMusicVolume();
  IsBGMuted = v > 0;
  const int stored = v <= 0 ? 1 : 0;
  SetBGMusicVolume(stored);
  if (BGSource) {
    if (stored == 1)
      BGSource->Play();
    else
      BGSource->Stop();
    // Needed when switching on as well: OnStart sets the volume to 0 if the game began with music
    // off, and Play alone would leave it silent.
    BGSource->SetVolume(static_cast<float>(stored));
  }
}

}  // namespace Vantora
