#pragma once
// A label whose authored text is a SID; the game's localiser replaces it with the text when the object first
// runs.
#include "engine/core/Component.h"

namespace Vantora {

class LocaleText : public engine::Component {
 public:
  void OnStart() override;

  REFLECT(LocaleText)
};

}  // namespace Vantora
