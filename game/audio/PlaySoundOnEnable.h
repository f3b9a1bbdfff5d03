#pragma once
// A sound emitter placed in templates and scenes: plays a random clip of `Type` every time its object becomes
// active (PlayOnEnable), or else once, on the object's first frame.
#include "engine/core/Component.h"
#include "game/audio/SoundType.h"

namespace Vantora {

class PlaySoundOnEnable : public engine::Component {
 public:
  SoundType Type = SoundType::ADD_TO_GALLERY;
  bool PlayOnEnable = false;
  REFLECT(PlaySoundOnEnable, Type, PlayOnEnable)

  void OnEnable() override;
  void OnStart() override;

 private:
  void Play() const;
};

}  // namespace Vantora
