/*
 * Builds interface objects in layers: Element makes the rect, Image or Label adds one graphic to
 * it, and the button helpers combine these and then add behaviour. Graphics start out ignoring
 * taps, and the parts that must take them turn that on afterwards, so a label does not take the
 * press meant for its button. Results come back as references to objects the parent's world has
 * created.
 */
#include "game/ui/panels/BuiltPanelParts.h"

#include "engine/core/World.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/StreamingAssetsHandler.h"
#include "game/audio/ButtonClickSound.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora::BuiltPanelParts {

std::string Localised(const std::string& sid) {
  return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid;
}

// With both anchors on one point, the size delta is the rect's real size and the position is its
// offset from that point. The parent must belong to a world, which creates the object.
engine::RectTransform& Element(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size) {
  engine::World* world = parent.Owner().GetWorld();
  auto* rect = world->CreateObject(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return *rect;
}

engine::UIImage& Image(engine::RectTransform& rect, const char* sprite, engine::Color color) {
  auto* image = rect.GetGameObject().AddComponent<engine::UIImage>();
  // With no sprite name, no asset manager or no such sprite in the bundle, the image stays a flat
  // rectangle of the given colour.
  if (sprite && AssetsManager::Exist())
    if (auto s = AssetsManager::Instance()->GetPrefabFromAssetBundle<engine::Sprite>(
            StreamingAssetsHandler::GENERAL_UI_BUNDLE, sprite)) {
      image->SetSprite(std::move(s));
      image->SetType(engine::ImageType::Sliced);
    }
  image->SetColor(color);
  image->raycastTarget = false;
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

engine::Text& LocalisedLabel(engine::RectTransform& rect, float size, engine::Color color, std::string sid) {
  engine::Text& label = Label(rect, size, color);
  // The lookup is handed over as a function that owns its copy of the id, so the text can be
  // fetched again later.
  LocaleText::Show(rect.GetGameObject(), [sid = std::move(sid)] { return Localised(sid); });
  return label;
}

engine::Button& RoundedButton(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                              engine::Vec2 size, engine::Color fill) {
  auto& rect = Element(name, parent, {0.5f, 0.5f}, position, size);
  auto& image = Image(rect, "button_rounded", fill);
  // Image() turned taps off, and the button needs its graphic to receive them.
  image.raycastTarget = true;
  auto* button = rect.GetGameObject().AddComponent<engine::Button>();
  button->targetGraphic = &image;
  button->pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
  rect.GetGameObject().AddComponent<ButtonAnimation>();
  rect.GetGameObject().AddComponent<ButtonClickSound>();
  return *button;
}

engine::Button& TextButton(const std::string& name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size,
                           engine::Color fill, engine::Color ink, const std::string& sid, const std::string& text) {
  engine::Button& button = RoundedButton(name, parent, position, size, fill);
  // The label keeps 16 units free at each side and 6 above and below: a 360 by 120 button gets a
  // 328 by 108 label.
  auto& labelRect =
      Element("Label", button.GetGameObject().GetTransform(), {0.5f, 0.5f}, {0, 0}, {size.x - 32, size.y - 12});
  if (sid.empty()) {
    Label(labelRect, 48, ink).SetText(text);
  } else {
    engine::Text& label = LocalisedLabel(labelRect, 48, ink, sid);
    // A translation may be longer than the button allows, so its size may drop from 48 to 30;
    // literal text stays at 48.
    label.bestFit = true;
    label.minSize = 30;
    label.maxSize = 48;
  }
  return button;
}

engine::UIImage& DimBackground(engine::Transform& parent) {
  auto& dim = Element("Background", parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Element put both anchors at the centre with no size; moving them to opposite corners lets the
  // background follow its parent's size.
  dim.SetAnchors({0, 0}, {1, 1});
  dim.Stretch();
  auto& image = Image(dim, nullptr, kDim);
  image.raycastTarget = true;
  return image;
}

}  // namespace Vantora::BuiltPanelParts
