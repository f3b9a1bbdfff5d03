#pragma once
// The interface label (engine::Text on the same object) as the localised-text components see a label.
#include <string>

#include "engine/core/Component.h"
#include "game/locale/lumakit/ITextLabel.h"

namespace Vantora {

class UITextLabel : public engine::Component, public Lumakit::ITextLabel {
 public:
  REFLECT(UITextLabel)

  // Empty when the object has no label.
  std::string GetText() const override;
  void SetText(std::string text) override;
};

}  // namespace Vantora
