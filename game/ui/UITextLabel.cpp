/*
 * Forwards text to and from the engine::Text on the same object, looked up on each call; without
 * one, writes are dropped.
 */
#include "game/ui/UITextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Vantora {

std::string UITextLabel::GetText() const {
  const auto* label = Owner()->GetComponent<engine::Text>();
  return label ? label->GetText() : std::string();
}

void UITextLabel::SetText(std::string text) {
  if (auto* label = Owner()->GetComponent<engine::Text>()) label->SetText(std::move(text));
}

}  // namespace Vantora
