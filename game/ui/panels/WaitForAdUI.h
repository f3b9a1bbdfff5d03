#pragma once
// The waiting box shown while a rewarded video loads. Its button stops the wait: the ad flow's cancel runs
// first, then the box closes itself. When the flow closes the box (an ad came, or the wait ran out) only the
// exit plays; the cancel does not run.
#include "engine/ui/Button.h"
#include "game/ui/panels/BasePanel.h"
#include "game/ui/panels/IWaitForAdPanel.h"

namespace Vantora {

class WaitForAdUI : public BasePanel, public IWaitForAdPanel {
 public:
  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Button> CloseButton;
  CloseCallback OnCloseFinishCallback;
  REFLECT_DERIVED(WaitForAdUI, BasePanel, InnerPanel, BcgrImage, CloseButton)

  void Init(engine::Action CloseCallback, BasePanel::CloseCallback OnCloseCallback) override;
  void Show() override;
  void Close() override;
};

}  // namespace Vantora
