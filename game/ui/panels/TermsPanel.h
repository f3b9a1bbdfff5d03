#pragma once
// The terms-and-privacy acceptance of the first start. Both links open the privacy page; accept reacts once,
// continues the start-up and closes. Closing any other way does not accept.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class TermsPanel : public BasePanel {
 public:
  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Button> TermsLinkButton;
  engine::Ref<engine::Button> PolicyLinkButton;
  engine::Ref<engine::Button> AcceptButton;
  REFLECT_DERIVED(TermsPanel, BasePanel, InnerPanel, BcgrImage, TermsLinkButton, PolicyLinkButton, AcceptButton)

  void Init(engine::Action AcceptCCallback, CloseCallback OnCloseCallback);
  void Show() override;
  void Close() override;
  // The privacy link opens the privacy page, the terms link the terms page.
  void OnLinkClick();
  void OnTermsLinkClick();
  void OnAcceptClick();

 private:
  engine::Action AcceptClickCallback;
  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
