#include "game/locale/LocaleText.h"

#include "engine/log/Log.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/lumakit/ITextLabel.h"

namespace Vantora {

void LocaleText::OnStart() {
  const std::string& name = GetGameObject().Name();
  if (!LocaleManager::Exist()) {
    engine::Log::Error("[ERROR] " + name + " Locale Text -> LocaleManager is not initialized!", name);
    return;
  }
  Lumakit::ITextLabel* label = nullptr;
  for (const auto& c : GetGameObject().Components()) {
    if (c->IsDestroyed()) continue;
    if ((label = dynamic_cast<Lumakit::ITextLabel*>(c.get()))) break;
  }
  if (!label) {
    engine::Log::Error("LocaleText on \"" + name + "\" must sit on an object with a text component", name);
    return;
  }
  label->SetText(LocaleManager::Instance()->Get(label->GetText()));
}

}  // namespace Vantora
