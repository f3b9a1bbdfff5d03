/*
 * Create builds the whole box and wires its buttons, Init then supplies the callbacks, and Show
 * plays the entrance. Yes, no and the area outside all end in Answer, which runs the yes callback
 * if needed and then closes. A direct Close skips that callback.
 */
#include "game/ui/panels/ConfirmPanel.h"

#include "engine/core/World.h"
#include "game/ui/panels/BuiltPanelParts.h"

namespace Vantora {

using namespace BuiltPanelParts;

ConfirmPanel* ConfirmPanel::Create(engine::GameObject* parent, const std::string& questionSid,
                                   const std::string& yesSid) {
  // Without a parent the box becomes a root object of the current world.
  engine::World* world = parent ? parent->GetWorld() : engine::World::Current();
  if (!world) return nullptr;
  engine::GameObject* root = world->CreateObject(OBJECT_NAME, parent ? &parent->GetTransform() : nullptr);
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* panel = root->AddComponent<ConfirmPanel>();
  panel->IsPopUp = true;
  engine::Transform& top = root->GetTransform();
  engine::UIImage& dim = DimBackground(top);
  auto* outside = dim.GetGameObject().AddComponent<engine::Button>();
  outside->targetGraphic = &dim;
  // The same colour in each state keeps the background from flashing when it is pressed.
  outside->normalColor = outside->highlightedColor = outside->pressedColor = engine::Color::White();
  panel->BcgrImage = &dim;

  auto& inner = Element("InnerPanel", top, {0.5f, 0.5f}, {0, 0}, {WIDTH, HEIGHT});
  // The box takes taps itself; otherwise one between the buttons would fall through to the
  // background and count as no.
  Image(inner, "panel_rounded", engine::Color::White()).raycastTarget = true;
  panel->InnerPanel = &inner;
  auto& question = Element("Question", inner.GetTransform(), {0.5f, 0.5f}, {0, 90}, {WIDTH - 96, 240});
  engine::Text& text = LocalisedLabel(question, 52, kInk, questionSid);
  text.bestFit = true;
  text.minSize = 30;
  text.maxSize = 52;
  // The two buttons mirror each other around the centre: no spans -390 to -30 and yes 30 to 390,
  // inside a box that reaches 456 to each side.
  panel->NoButton = &TextButton("NoButton", inner.GetTransform(), {-210, -150}, {360, 120}, kLight, kInk, "SID_NO");
  panel->YesButton = &TextButton("YesButton", inner.GetTransform(), {210, -150}, {360, 120}, kAccentButton,
                                 engine::Color::White(), yesSid);

  engine::Ref<ConfirmPanel> self(panel);
  auto answer = [self](bool yes) {
    return [self, yes] {
      if (ConfirmPanel* p = self.Get()) p->Answer(yes);
    };
  };
  panel->YesButton->onClick.Add(answer(true), panel);
  panel->NoButton->onClick.Add(answer(false), panel);
  outside->onClick.Add(answer(false), panel);
  return panel;
}

void ConfirmPanel::Init(std::function<void()> onYes, CloseCallback OnCloseCallback) {
  onYes_ = std::move(onYes);
  onCloseCallback_ = std::move(OnCloseCallback);
}

void ConfirmPanel::Show() { PlayPopUpShow(BcgrImage.Get(), InnerPanel.Get()); }

void ConfirmPanel::Close() { PlayPopUpClose(BcgrImage.Get(), InnerPanel.Get(), onCloseCallback_); }

void ConfirmPanel::Answer(bool yes) {
  if (IsClosing) return;
  // The member is emptied before the call, so a press that arrives while the callback runs cannot
  // start it again.
  if (yes && onYes_) std::exchange(onYes_, nullptr)();
  Close();
}

}  // namespace Vantora
