#pragma once
// The list of languages behind the settings page's language button: a pop-up with one button per language,
// each in its own name, the one in use in the accent colour. A tap switches every text at once and closes the
// list; the back key or a tap beside the list closes it unchanged. Built in code, so it needs no template.
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/panels/BasePanel.h"

namespace Vantora {

class LanguageListPanel : public BasePanel {
 public:
  static constexpr const char* OBJECT_NAME = "LanguageListPanel";
  static constexpr int COLUMNS = 2;
  static constexpr float BUTTON_WIDTH = 400.f;
  static constexpr float BUTTON_HEIGHT = 108.f;
  static constexpr float SPACING = 24.f;
  static constexpr float TITLE_HEIGHT = 150.f;

  engine::Ref<engine::RectTransform> InnerPanel;
  engine::Ref<engine::UIImage> BcgrImage;
  REFLECT_DERIVED(LanguageListPanel, BasePanel, InnerPanel, BcgrImage)

  // Builds the list as the last child of `parent` (the safe area); null without a world.
  static LanguageListPanel* Create(engine::GameObject* parent);
  void Init(CloseCallback OnCloseCallback) { onCloseCallback_ = std::move(OnCloseCallback); }
  void Show() override;
  void Close() override;
  // Switches to that language (when it is not the one in use) and closes the list.
  void Choose(const std::string& code);

 private:
  CloseCallback onCloseCallback_;
};

}  // namespace Vantora
