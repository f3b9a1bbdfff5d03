/*
 * Wires the acceptance pop-up: each link opens its own page through Game, and accept runs the
 * start-up callback before closing.
 */
#include "game/ui/panels/TermsPanel.h"

#include "game/core/Game.h"

namespace Vantora {

void TermsPanel::Init(engine::Action AcceptCCallback, CloseCallback OnCloseCallback) {
  IsPopUp = true;
  AcceptClickCallback = std::move(AcceptCCallback);
  onCloseCallback_ = std::move(OnCloseCallback);
  if (TermsLinkButton) TermsLinkButton->onClick.Add(this, &TermsPanel::OnTermsLinkClick);
  if (PolicyLinkButton) PolicyLinkButton->onClick.Add(this, &TermsPanel::OnLinkClick);
  if (AcceptButton) AcceptButton->onClick.Add(this, &TermsPanel::OnAcceptClick);
}

void TermsPanel::OnLinkClick() {
  if (Game::Exist()) Game::Instance()->OpenPrivacyPolicyUrl();
}

void TermsPanel::OnTermsLinkClick() {
  if (Game::Exist()) Game::Instance()->OpenTermsOfUseUrl();
}

// The handler is removed first, so a second tap during the closing animation cannot run the
// callback again.
void TermsPanel::OnAcceptClick() {
  // The button itself stays as it looks; only its click handling ends.
  if (AcceptButton) AcceptButton->onClick.Remove(this, &TermsPanel::OnAcceptClick);
  // The callback may destroy this panel, so the Ref is taken beforehand and checked before Close.
  engine::Ref<TermsPanel> self(this);
  if (AcceptClickCallback) AcceptClickCallback();
  if (TermsPanel* p = self.Get()) p->Close();
}

void TermsPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void TermsPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_); }

}  // namespace Vantora
