/*
 * Declares a pop-up with a single text and a close button; Init sets the text and the close
 * callback before Show.
 */
#pragma once
// The one-line information box (no internet, no video available).
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class InfoPanel : public BasePanel {
 public:
  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Text> InfoLabel;
  REFLECT_DERIVED(InfoPanel, BasePanel, InnerPanel, BcgrImage, CloseButton, InfoLabel)

  void Init(const std::string& text, CloseCallback OnCloseCallback);
  void Show() override;
  void Close() override;

 private:
  // Kept from Init until Close passes it on to PlayPopUpClose.
  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
