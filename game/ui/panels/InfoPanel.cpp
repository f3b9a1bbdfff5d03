/*
 * Fills a one-text pop-up and lets its button, when present, close it through the shared pop-up
 * animations.
 */
#include "game/ui/panels/InfoPanel.h"

namespace Vantora {

void InfoPanel::Init(const std::string& text, CloseCallback OnCloseCallback) {
  IsPopUp = true;
  // Must be stored before Close, which hands it to the closing animation.
  onCloseCallback_ = std::move(OnCloseCallback);
  if (InfoLabel) InfoLabel->SetText(text);
  engine::Ref<InfoPanel> self(this);
  if (CloseButton)
    CloseButton->onClick.Add(
        [self] {
          if (auto* p = self.Get()) p->Close();
        },
        this);
}

void InfoPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void InfoPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_); }

}  // namespace Vantora
