// Interfaces as data: every component reads from a template by name, references between objects of the
// template follow the copies, sprites resolve by name; and the tweens the screens use.
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateReader.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine::testing {
namespace {

// The template refers to other things in three ways: sprites by asset name, targetGraphic by an
// object's id, and fillRect by a path from the root. Label turns raycastTarget off, so the hit
// test below lands on Ok beneath it. A value of 7 out of maxValue 10 puts the fill's right anchor
// at 0.7.
constexpr const char* kPanel = R"({
  "format": "vantora-template", "version": 1, "name": "Panel",
  "root": {"name": "Panel", "id": "panel",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -200]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
      {"type": "UIImage", "fields": {"sprite": "panel_rounded", "type": 1}}],
    "children": [
      {"name": "Ok", "id": "ok", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                              "anchoredPosition": [0, 60], "sizeDelta": [480, 150]}},
        {"type": "UIImage", "fields": {"sprite": "button_rounded", "type": 1}},
        {"type": "Button", "fields": {"targetGraphic": {"id": "ok"}, "pressedColor": [0.9, 0.45, 0.16, 1]}}],
       "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "Continue", "fontSize": 48, "alignment": 4, "raycastTarget": false}},
          {"type": "Outline", "fields": {"effectColor": [0, 0, 0, 0.3], "effectDistance": [2, -2]}}]}]},
      {"name": "Progress", "components": [
        {"type": "RectTransform", "fields": {}},
        {"type": "Slider", "fields": {"maxValue": 10, "value": 7, "wholeNumbers": true, "interactable": false,
                                       "fillRect": {"path": "Progress/Fill"}}}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "UIImage"}]}]}]}
})";

// Adds a small sprite library to the UI scene. The order of the sprites matters: the test reads
// sprites[1] as button_rounded.
class UiDataTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    // The component types are registered before a test reads a template, since the JSON names them
    // only by their type strings.
    RegisterUIComponents();
    atlas = std::make_shared<Texture2D>(64, 64);
    for (const char* name : {"panel_rounded", "button_rounded"}) {
      auto s = std::make_shared<Sprite>();
      s->name = name;
      s->texture = atlas;
      s->rect = {0, 0, 64, 64};
      s->border = {16, 16, 16, 16};
      sprites.push_back(s);
    }
  }
  AssetResolver Resolver() {
    // Captures the fixture by pointer, so the resolver must not outlive the test. A type other
    // than Sprite or an unknown name gives null.
    return [this](const std::type_info& type, const std::string& name) -> std::shared_ptr<Asset> {
      if (type != typeid(Sprite)) return nullptr;
      for (auto& s : sprites)
        if (s->name == name) return s;
      return nullptr;
    };
  }
  std::shared_ptr<Texture2D> atlas;
  std::vector<std::shared_ptr<Sprite>> sprites;
};

TEST_F(UiDataTest, ATemplateBuildsAWorkingPanelAndItsCopiesReferToThemselves) {
  std::vector<std::string> errors;
  auto tmpl = TemplateReader::ReadTemplateText(kPanel, "Panel.template.json", Resolver(), &errors);
  ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors[0]);
  GameObject* a = world.Instantiate(*tmpl->Root(), &canvas->GetTransform());
  GameObject* b = world.Instantiate(*tmpl->Root(), &canvas->GetTransform());
  // Only b moves, and the rect of a is compared later, so layout state shared between the copies
  // would show there.
  b->GetComponent<RectTransform>()->SetAnchoredPosition({0, 10});
  Step();
  for (GameObject* copy : {a, b}) {
    auto* button = copy->GetTransform().Find("Ok")->Owner().GetComponent<Button>();
    ASSERT_TRUE(button);
    // Compares pointers, so a reference left on the template's own objects or on the other copy
    // fails even though they look the same.
    EXPECT_EQ(button->targetGraphic.Get(), copy->GetTransform().Find("Ok")->Owner().GetComponent<UIImage>());
    EXPECT_EQ(button->targetGraphic.Get()->GetComponent<UIImage>()->sprite, sprites[1]);
    auto* slider = copy->GetTransform().Find("Progress")->Owner().GetComponent<Slider>();
    EXPECT_EQ(slider->fillRect.Get(),
              copy->GetTransform().Find("Progress/Fill")->Owner().GetComponent<RectTransform>());
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.7f, 1e-6f);
    EXPECT_EQ(copy->GetTransform().Find("Ok/Label")->Owner().GetComponent<Text>()->text, "Continue");
  }
  // The panel fills the 1080x1920 canvas less its insets; its button sits 60 above its bottom edge.
  ExpectRect(a->GetComponent<RectTransform>()->Rect(), {-490, -860, 980, 1720});
  // One pixel is two canvas units here. The panel's bottom is 100 units up and the button 60 above
  // that, so y is 160 / 2 = 80. The button is 480 units wide around x 540, so x is (540 - 240) / 2
  // = 150.
  ExpectRect(a->GetTransform().Find("Ok")->Owner().GetComponent<RectTransform>()->ScreenRect(), {150, 80, 240, 75},
             1e-2f);
  // Half transparent through the group: a hit still lands (groups block by default).
  auto hit = UISystem::Of(world).Raycast(world, {270, 100});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Ok");

  std::vector<std::string> bad;
  // Seven characters are replaced, the five letters with both quotes, which keeps the JSON well
  // formed and makes only the field name wrong.
  const std::string broken = std::string(kPanel).replace(std::string(kPanel).find("\"alpha\""), 7, "\"alhpa\"");
  EXPECT_FALSE(TemplateReader::ReadTemplateText(broken, "Broken.template.json", Resolver(), &bad));
  ASSERT_FALSE(bad.empty());
  EXPECT_NE(bad[0].find("unknown field \"alhpa\""), std::string::npos) << bad[0];
}

TEST_F(UiDataTest, TweensFadeMoveAndFillAndDieWithTheirTargets) {
  RectTransform& r = Element("E");
  UIImage& img = ImageOn(r, {1, 1, 1, 1});
  auto* group = r.GetGameObject().AddComponent<CanvasGroup>();
  RectTransform& sliderRect = Element("S");
  auto* slider = sliderRect.GetGameObject().AddComponent<Slider>();
  TweenAlpha(img, 0.f, 0.5f).SetEase(EaseType::Linear);
  TweenAlpha(*group, 0.2f, 1.f).SetEase(EaseType::Linear);
  TweenColor(img, {1, 0, 0, 1}, 1.f).SetEase(EaseType::Linear);
  TweenAnchoredPosition(r, {100, -50}, 1.f).SetEase(EaseType::Linear);
  TweenScale(r, {2, 2, 1}, 1.f).SetEase(EaseType::Linear);
  TweenValue(*slider, 0.75f, 1.f).SetEase(EaseType::Linear);
  // 30 frames are 0.5 s, half of the one-second tweens: the group goes from 1 to 0.2 and stands at
  // 0.6. The tolerances are a little wider than one frame's progress, such as 100 / 60 = 1.67
  // units against 2.
  Step(30);
  EXPECT_NEAR(group->alpha, 0.6f, 0.02f);
  EXPECT_NEAR(r.anchoredPosition.x, 50.f, 2.f);
  EXPECT_NEAR(slider->Value(), 0.375f, 0.015f);
  // 61 frames in total go one frame past the end, so rounding in the summed steps can't leave a
  // tween short.
  Step(31);
  EXPECT_NEAR(group->alpha, 0.2f, 1e-5f);
  EXPECT_EQ(r.anchoredPosition, Vec2(100, -50));
  EXPECT_EQ(r.GetTransform().LocalScale(), Vec3(2, 2, 1));
  EXPECT_EQ(slider->Value(), 0.75f);
  EXPECT_TRUE(img.color == Color(1, 0, 0, 1));  // the colour tween ran last and set alpha 1 at its end
  Layout();
  // The centre is at 270 + 100 / 2 = 320 px. The 100-unit element scaled by 2 is 100 px wide, so
  // its left edge is 50 px left of that.
  EXPECT_NEAR(r.ScreenRect().x, 270 + 50 - 50, 1e-3f);  // moved 100 units, twice as wide

  // The group sits on the object destroyed next, so this tween loses its target before its first
  // frame.
  TweenAlpha(*group, 1.f, 1.f);
  world.DestroyImmediate(&r.GetGameObject());
  Step(5);  // the tween of the destroyed group is dropped, not run (a use after free would show here)
}

}  // namespace
}  // namespace engine::testing
