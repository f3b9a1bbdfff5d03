#pragma once
// Makes the audio components loadable by name from scene and template data.
namespace engine {

// AudioSource; safe to call more than once.
void RegisterAudioComponents();

}  // namespace engine
