#pragma once
// Makes the sound components loadable by name from scene and template data.
namespace Vantora {

// AudioSource, SoundManager, PlaySoundOnEnable and ButtonClickSound; safe to call more than once.
void RegisterSoundComponents();

}  // namespace Vantora
