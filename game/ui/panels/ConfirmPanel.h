#pragma once
// A yes/no question over the screen ("Delete this puzzle?"): yes in the accent colour, no beside it; no, the
// back key or a tap beside the box closes it without an answer. Built in code, so it needs no template.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class ConfirmPanel : public BasePanel {
 public:
  static constexpr const char* OBJECT_NAME = "ConfirmPanel";
  static constexpr float WIDTH = 912.f;
  static constexpr float HEIGHT = 520.f;

  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  engine::Ref<engine::Button> YesButton;
  engine::Ref<engine::Button> NoButton;
  REFLECT_DERIVED(ConfirmPanel, BasePanel, InnerPanel, BcgrImage, YesButton, NoButton)

  // The question's text id and the yes button's ("SID_IMPORT_DELETE"); null without a world.
  static ConfirmPanel* Create(engine::GameObject* parent, const std::string& questionSid, const std::string& yesSid);
  // `onYes` runs once, when yes is pressed, before the box closes.
  void Init(std::function<void()> onYes, CloseCallback OnCloseCallback);
  void Show() override;
  void Close() override;
  void Answer(bool yes);

 private:
  std::function<void()> onYes_;
  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
