/*
 * Swaps a label's authored SID for its text and can do so again after a language change. OnStart
 * keeps the SID in sid_, because the label shows the translation from then on, and Refresh looks
 * it up anew. Show instead stores a builder, which takes precedence over the SID in both.
 */
#include "game/locale/LocaleText.h"

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/lumakit/ITextLabel.h"

namespace Vantora {

namespace {
Lumakit::ITextLabel* FindLabel(const engine::GameObject& object) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* label = dynamic_cast<Lumakit::ITextLabel*>(c.get())) return label;
  }
  return nullptr;
}
}  // namespace

bool LocaleText::ReadLabel(std::string& out) const {
  // WriteLabel searches in the same order, engine::Text first, so both reach the same label.
  if (auto* text = GetComponent<engine::Text>()) {
    out = text->GetText();
    return true;
  }
  if (auto* label = FindLabel(GetGameObject())) {
    out = label->GetText();
    return true;
  }
  return false;
}

bool LocaleText::WriteLabel(std::string value) {
  if (auto* text = GetComponent<engine::Text>()) {
    text->SetText(std::move(value));
    return true;
  }
  if (auto* label = FindLabel(GetGameObject())) {
    label->SetText(std::move(value));
    return true;
  }
  return false;
}

void LocaleText::Show(engine::GameObject& label, Builder build) {
  // Reuses an existing LocaleText, so a second Show replaces the builder rather than adding
  // another component.
  LocaleText* text = label.GetComponent<LocaleText>();
  if (!text) text = label.AddComponent<LocaleText>();
  text->builder_ = std::move(build);
  text->WriteLabel(text->builder_ ? text->builder_() : std::string());
}

void LocaleText::OnStart() {
  if (builder_) return;  // code gave the text; the label's text is no SID
  const std::string& name = GetGameObject().Name();
  if (!LocaleManager::Exist()) {
    engine::Log::Error("[ERROR] " + name + " Locale Text -> LocaleManager is not initialized!", name);
    return;
  }
  std::string authored;
  if (!ReadLabel(authored)) {
    engine::Log::Error("LocaleText on \"" + name + "\" must sit on an object with a text component", name);
    return;
  }
  sid_ = authored;
  WriteLabel(LocaleManager::Instance()->Get(authored));
}

void LocaleText::Refresh() {
  if (builder_) {
    WriteLabel(builder_());
    return;
  }
  // sid_ is unset until OnStart has read a label; such a component has nothing to show yet.
  if (!sid_ || !LocaleManager::Exist()) return;
  WriteLabel(LocaleManager::Instance()->Get(*sid_));
}

}  // namespace Vantora
