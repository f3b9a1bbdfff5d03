#include "game/locale/lumakit/LumakitLocaleText.h"

#include "engine/log/Log.h"
#include "game/locale/lumakit/Locale.h"

namespace Lumakit {

namespace {

// The first label on `object` whose richness is `rich`, with its component for safe keeping.
engine::Component* FindLabel(const engine::GameObject& object, bool rich) {
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (auto* label = dynamic_cast<ITextLabel*>(c.get()); label && label->IsRichText() == rich) return c.get();
  }
  return nullptr;
}

}  // namespace

ITextLabel* LocaleText::Label() const { return dynamic_cast<ITextLabel*>(label_.Get()); }

void LocaleText::OnStart() {
  if (IsInitialised || !Locale::Get()) return;
  if (engine::Component* plain = FindLabel(GetGameObject(), false)) {
    label_ = plain;
    ITextLabel* label = Label();
    Sid = label->GetText();
    label->SetText(ApplyNewlines(Locale::GetText(Sid)));
    return;
  }
  // A rich label is served once but not remembered, so language changes do not reach it.
  if (engine::Component* rich = FindLabel(GetGameObject(), true)) {
    auto* label = dynamic_cast<ITextLabel*>(rich);
    Sid = label->GetText();
    label->SetText(ApplyNewlines(Locale::GetText(Sid)));
    return;
  }
  engine::Log::Error("LocaleText on \"" + GetGameObject().Name() + "\" must sit on an object with a text component",
                     GetGameObject().Name());
}

void LocaleText::UpdateText(const Locale& loc) {
  if (ITextLabel* label = Label()) label->SetText(ApplyNewlines(loc.Get(Sid)));
}

void LocaleText::SetText(std::string newText, std::string sid) {
  Sid = std::move(sid);
  IsInitialised = true;
  // Called before the creation step, the label is not known yet; it is the same plain label that step would find.
  if (!label_) label_ = FindLabel(GetGameObject(), false);
  if (ITextLabel* label = Label()) label->SetText(ApplyNewlines(std::move(newText)));
}

std::string LocaleText::ApplyNewlines(std::string text) const {
  if (!IsCheckForNewline) return text;
  for (size_t pos = text.find("\\N"); pos != std::string::npos; pos = text.find("\\N", pos + 1))
    text.replace(pos, 2, "\n");
  return text;
}

}  // namespace Lumakit
