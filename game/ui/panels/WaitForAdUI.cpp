/*
 * Shows the waiting box as a pop-up whose button runs the caller's action, if given, and closes
 * the box.
 */
#include "game/ui/panels/WaitForAdUI.h"

namespace Vantora {

void WaitForAdUI::Init(engine::Action CloseCallback, BasePanel::CloseCallback OnCloseCallback) {
  IsPopUp = true;
  OnCloseFinishCallback = std::move(OnCloseCallback);
  // The finish callback is already stored, so a box without a button still passes it on when
  // closed from code.
  if (!CloseButton) return;
  if (CloseCallback) CloseButton->onClick.Add(std::move(CloseCallback), this);
  engine::Ref<WaitForAdUI> self(this);
  CloseButton->onClick.Add(
      [self] {
        if (auto* p = self.Get()) p->Close();
      },
      this);
}

void WaitForAdUI::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void WaitForAdUI::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), OnCloseFinishCallback); }

}  // namespace Vantora
