#pragma once
// The difficulty chooser before replaying a solved puzzle: buttons up to one above the best difficulty pop in one
// after another, the markers light up to the chosen one, OK reports the choice and closes.
#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class ChooseDifficultyPanel : public BasePanel {
 public:
  static constexpr int NUM_DIFFICULTIES = 3;
  static constexpr float BUTTON_POP_SEC = 0.4f;
  static constexpr float BUTTON_FIRST_DELAY = 0.2f;
  static constexpr float BUTTON_STEP_DELAY = 0.2f;
  static constexpr const char* DIFF_SID_PREFIX = "SID_DIFF_";

  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Text> DiffLabel;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> OkButton;
  std::vector<engine::Ref<engine::Button>> Buttons;
  std::vector<engine::Ref<engine::UIImage>> GoldenImages;
  engine::Color ActiveColor{1.f, 0.784f, 0.239f, 1.f};
  int ChosenDiff = 0;
  engine::Color Translucent{1.f, 1.f, 1.f, 0.f};
  REFLECT_DERIVED(ChooseDifficultyPanel, BasePanel, InnerPanel, BcgrImage, DiffLabel, CloseButton, OkButton, Buttons,
                  GoldenImages, ActiveColor, ChosenDiff, Translucent)

  // CurrentDifficulty: the best difficulty solved so far (0..2).
  void Init(int CurrentDifficulty, std::function<void(int)> OnChosenDiffClick, CloseCallback OnCloseCallback);
  void Show() override;
  void Close() override;

  void SetDiff(int Index);

 private:
  void CreateButtons(int CurrentDifficulty);

  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
