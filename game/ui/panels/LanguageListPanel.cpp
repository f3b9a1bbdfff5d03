#include "game/ui/panels/LanguageListPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/StreamingAssetsHandler.h"
#include "game/audio/ButtonClickSound.h"
#include "game/locale/GameLanguages.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora {

namespace {
const engine::Color kInk = engine::Color::FromBytes(0x2E, 0x3A, 0x59, 0xFF);
const engine::Color kAccent = engine::Color::FromBytes(0xFF, 0x8A, 0x3D, 0xFF);
const engine::Color kDim = engine::Color::FromBytes(0x1E, 0x2A, 0x4A, 0x73);
const engine::Color kLight = engine::Color::FromBytes(0xF3, 0xE7, 0xFF, 0xFF);

engine::RectTransform& Element(engine::World& world, const std::string& name, engine::Transform& parent,
                               engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  auto* rect = world.CreateObject(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return *rect;
}

engine::UIImage& Image(engine::RectTransform& rect, const char* sprite, engine::Color color) {
  auto* image = rect.GetGameObject().AddComponent<engine::UIImage>();
  if (AssetsManager::Exist())
    if (auto s = AssetsManager::Instance()->GetPrefabFromAssetBundle<engine::Sprite>(
            StreamingAssetsHandler::GENERAL_UI_BUNDLE, sprite)) {
      image->SetSprite(std::move(s));
      image->SetType(engine::ImageType::Sliced);
    }
  image->SetColor(color);
  return *image;
}

engine::Text& Label(engine::RectTransform& rect, float size, engine::Color color) {
  auto* label = rect.GetGameObject().AddComponent<engine::Text>();
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(color);
  label->raycastTarget = false;
  return *label;
}
}  // namespace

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

  auto& dim = Element(*world, "Background", top, {0.5f, 0.5f}, {0, 0}, {0, 0});
  dim.SetAnchors({0, 0}, {1, 1});
  dim.Stretch();
  auto* dimImage = dim.GetGameObject().AddComponent<engine::UIImage>();
  dimImage->SetColor(kDim);
  dimImage->raycastTarget = true;  // nothing below takes a tap
  auto* outside = dim.GetGameObject().AddComponent<engine::Button>();
  outside->targetGraphic = dimImage;
  outside->normalColor = outside->highlightedColor = outside->pressedColor = engine::Color::White();
  panel->BcgrImage = dimImage;

  const auto& languages = GameLanguages::All();
  const int rows = static_cast<int>((languages.size() + COLUMNS - 1) / COLUMNS);
  const float width = COLUMNS * BUTTON_WIDTH + (COLUMNS + 1) * SPACING;
  const float height = TITLE_HEIGHT + rows * BUTTON_HEIGHT + (rows + 1) * SPACING;
  auto& inner = Element(*world, "Panel", top, {0.5f, 0.5f}, {0, 0}, {width, height});
  Image(inner, "panel_rounded", engine::Color::White()).raycastTarget = true;
  panel->InnerPanel = &inner;

  auto& title = Element(*world, "Title", inner.GetTransform(), {0.5f, 1.f}, {0, -TITLE_HEIGHT / 2},
                        {width - 2 * SPACING, TITLE_HEIGHT - SPACING});
  Label(title, 60, kInk);
  LocaleText::Show(title.GetGameObject(), [] {
    return LocaleManager::Exist() ? LocaleManager::Instance()->Get("SID_LANGUAGE") : std::string("SID_LANGUAGE");
  });

  const std::string current = LocaleManager::Exist() ? LocaleManager::Instance()->CurrentLanguage() : "en";
  engine::Ref<LanguageListPanel> self(panel);
  for (size_t i = 0; i < languages.size(); ++i) {
    const GameLanguage& language = languages[i];
    const int row = static_cast<int>(i) / COLUMNS, column = static_cast<int>(i) % COLUMNS;
    const float x = -width / 2 + SPACING + BUTTON_WIDTH / 2 + column * (BUTTON_WIDTH + SPACING);
    const float y = height / 2 - TITLE_HEIGHT - SPACING - BUTTON_HEIGHT / 2 - row * (BUTTON_HEIGHT + SPACING);
    const bool inUse = current == language.code;
    auto& rect = Element(*world, std::string("Language_") + language.code, inner.GetTransform(), {0.5f, 0.5f}, {x, y},
                         {BUTTON_WIDTH, BUTTON_HEIGHT});
    auto& image = Image(rect, "button_rounded", inUse ? kAccent : kLight);
    image.raycastTarget = true;
    auto* button = rect.GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = &image;
    button->pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
    rect.GetGameObject().AddComponent<ButtonAnimation>();
    rect.GetGameObject().AddComponent<ButtonClickSound>();
    auto& labelRect = Element(*world, "Label", rect.GetTransform(), {0.5f, 0.5f}, {0, 0},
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
  if (IsClosing) return;
  if (LocaleManager::Exist() && LocaleManager::Instance()->CurrentLanguage() != code)
    LocaleManager::Instance()->ChangeLanguage(code);
  Close();
}

}  // namespace Vantora
