/*
 * Init wires the buttons, reveals the allowed difficulties and preselects one; from then on
 * ChosenDiff holds the choice that OK reports. Each tap on a difficulty goes through SetDiff,
 * which keeps the number, label and markers in step. Close hands the panel to the callback stored
 * by Init, so Init has to come first.
 */
#include "game/ui/panels/ChooseDifficultyPanel.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora {

void ChooseDifficultyPanel::Init(int CurrentDifficulty, std::function<void(int)> OnChosenDiffClick,
                                 CloseCallback OnCloseCallback) {
  // Stored before the checks below, because their early Close() already needs it.
  onCloseCallback_ = std::move(OnCloseCallback);
  IsPopUp = true;
  if (Buttons.size() != NUM_DIFFICULTIES) {
    engine::Log::Error("Wow, there should be 3 difficulty buttons!");
    Close();
    return;
  }
  if (!OnChosenDiffClick) {
    Close();
    return;
  }
  engine::Ref<ChooseDifficultyPanel> self(this);
  if (CloseButton)
    CloseButton->onClick.Add(
        [self] {
          if (auto* p = self.Get()) p->Close();
        },
        this);
  if (OkButton)
    OkButton->onClick.Add(
        [self, OnChosenDiffClick] {
          auto* p = self.Get();
          if (!p) return;
          OnChosenDiffClick(p->ChosenDiff);
          // The callback may have destroyed the panel, so the reference is read again before
          // closing.
          if ((p = self.Get())) p->Close();
        },
        this);
  CreateButtons(CurrentDifficulty);
  // Preselects one step above the best result: 0 selects 1, while 2 gives 3, which SetDiff lowers
  // to 2.
  SetDiff(CurrentDifficulty + 1);
}

void ChooseDifficultyPanel::CreateButtons(int CurrentDifficulty) {
  engine::Ref<ChooseDifficultyPanel> self(this);
  for (int i = 0; i < NUM_DIFFICULTIES; ++i) {
    engine::Button* button = Buttons[static_cast<size_t>(i)].Get();
    if (!button) continue;
    // With a best difficulty of 0, buttons 0 and 1 show and button 2 is hidden; from 1 upwards all
    // three show.
    if (i > CurrentDifficulty + 1) {
      button->GetGameObject().SetActive(false);
      continue;
    }
    button->onClick.Add(
        [self, i] {
          if (auto* p = self.Get()) p->SetDiff(i);
        },
        this);
    button->GetGameObject().SetActive(true);
    // The template holds the button small until it pops in; its press animation rests at full size.
    if (auto* press = button->GetComponent<ButtonAnimation>()) press->SetStartScale(engine::Vec3(1.f));
    if (GetWorld())
      engine::TweenSystem::Of(*GetWorld())
          .ScaleTo(button->GetTransform(), engine::Vec3(1.f), BUTTON_POP_SEC)
          .SetDelay(BUTTON_FIRST_DELAY + BUTTON_STEP_DELAY * static_cast<float>(i))
          .SetEase(engine::EaseType::OutBounce);
  }
}

void ChooseDifficultyPanel::SetDiff(int Index) {
  if (Index >= NUM_DIFFICULTIES) Index = NUM_DIFFICULTIES - 1;
  ChosenDiff = Index;
  const std::string sid = DIFF_SID_PREFIX + std::to_string(Index);
  if (DiffLabel) DiffLabel->SetText(LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid);
  // Markers up to and including the choice light up: for 1, markers 0 and 1 take ActiveColor and
  // marker 2 turns translucent.
  for (size_t i = 0; i < GoldenImages.size(); ++i)
    if (engine::UIImage* marker = GoldenImages[i].Get())
      marker->SetColor(ChosenDiff < static_cast<int>(i) ? Translucent : ActiveColor);
}

void ChooseDifficultyPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void ChooseDifficultyPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_); }

}  // namespace Vantora
