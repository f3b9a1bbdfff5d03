/*
 * Builds the language pop-up entirely in code and switches the interface language on a tap. Create
 * assembles the objects, sizes the panel from the number of languages and wires each button to
 * Choose, which changes the language through LocaleManager and then calls Close. A tap on the dim
 * background goes to Close directly. Create neither stores a close callback nor plays the opening,
 * so its caller follows it with Init and Show.
 */
#include "game/ui/panels/LanguageListPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/locale/GameLanguages.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/panels/BuiltPanelParts.h"

namespace Vantora {

using namespace BuiltPanelParts;

LanguageListPanel* LanguageListPanel::Create(engine::GameObject* parent) {
  engine::World* world = parent ? parent->GetWorld() : engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* root = world->CreateObject(OBJECT_NAME, parent ? &parent->GetTransform() : nullptr);
  auto* rootRect = root->AddComponent<engine::RectTransform>();
  rootRect->SetAnchors({0, 0}, {1, 1});
  rootRect->Stretch();
  auto* panel = root->AddComponent<LanguageListPanel>();
  panel->IsPopUp = true;
  engine::Transform& top = root->GetTransform();

  engine::UIImage* dimImage = &DimBackground(top);
  auto* outside = dimImage->GetGameObject().AddComponent<engine::Button>();
  outside->targetGraphic = dimImage;
  outside->normalColor = outside->highlightedColor = outside->pressedColor = engine::Color::White();
  panel->BcgrImage = dimImage;

  const auto& languages = GameLanguages::All();
  // Rounds up so a half-filled last row still gets its height: 5 languages in 2 columns give (5 +
  // 1) / 2 = 3 rows, hence a panel 872 wide and 150 + 3 * 108 + 4 * 24 = 570 high.
  const int rows = static_cast<int>((languages.size() + COLUMNS - 1) / COLUMNS);
  const float width = COLUMNS * BUTTON_WIDTH + (COLUMNS + 1) * SPACING;
  const float height = TITLE_HEIGHT + rows * BUTTON_HEIGHT + (rows + 1) * SPACING;
  auto& inner = Element("Panel", top, {0.5f, 0.5f}, {0, 0}, {width, height});
  // The panel takes the taps that land between its buttons; otherwise they would reach the dim
  // background's button behind it and close the list.
  Image(inner, "panel_rounded", engine::Color::White()).raycastTarget = true;
  panel->InnerPanel = &inner;

  auto& title = Element("Title", inner.GetTransform(), {0.5f, 1.f}, {0, -TITLE_HEIGHT / 2},
                        {width - 2 * SPACING, TITLE_HEIGHT - SPACING});
  LocalisedLabel(title, 60, kInk, "SID_LANGUAGE");

  const std::string current = LocaleManager::Exist() ? LocaleManager::Instance()->CurrentLanguage() : "en";
  engine::Ref<LanguageListPanel> self(panel);
  for (size_t i = 0; i < languages.size(); ++i) {
    const GameLanguage& language = languages[i];
    const int row = static_cast<int>(i) / COLUMNS, column = static_cast<int>(i) % COLUMNS;
    // Button centres, measured from the panel's centre: with 3 rows the first is at (-212, 57) and
    // the fifth (row 2, column 0) at (-212, -207), which leaves one SPACING below it.
    const float x = -width / 2 + SPACING + BUTTON_WIDTH / 2 + column * (BUTTON_WIDTH + SPACING);
    const float y = height / 2 - TITLE_HEIGHT - SPACING - BUTTON_HEIGHT / 2 - row * (BUTTON_HEIGHT + SPACING);
    const bool inUse = current == language.code;
    engine::Button* button = &RoundedButton(std::string("Language_") + language.code, inner.GetTransform(), {x, y},
                                            {BUTTON_WIDTH, BUTTON_HEIGHT}, inUse ? kAccent : kLight);
    auto& labelRect = Element("Label", button->GetGameObject().GetTransform(), {0.5f, 0.5f}, {0, 0},
                              {BUTTON_WIDTH - 2 * SPACING, BUTTON_HEIGHT - 16});
    Label(labelRect, 44, inUse ? engine::Color::White() : kInk).SetText(language.ownName);
    button->onClick.Add(
        [self, code = std::string(language.code)] {
          if (LanguageListPanel* p = self.Get()) p->Choose(code);
        },
        panel);
  }
  outside->onClick.Add(
      [self] {
        if (LanguageListPanel* p = self.Get()) p->Close();
      },
      panel);
  return panel;
}

void LanguageListPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void LanguageListPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_); }

void LanguageListPanel::Choose(const std::string& code) {
  // Once the list is closing, a tap on another language no longer changes anything.
  if (IsClosing) return;
  if (LocaleManager::Exist() && LocaleManager::Instance()->CurrentLanguage() != code)
    LocaleManager::Instance()->ChangeLanguage(code);
  Close();
}

}  // namespace Vantora
