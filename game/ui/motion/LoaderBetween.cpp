/*
 * Fades a cover image and makes the caller wait as long as the fade lasts. Show and Hide share the
 * image and a fade time that is looked up once, then reused.
 */
#include "game/ui/motion/LoaderBetween.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"
#include "game/content/ConfigManager.h"

namespace Vantora {

void LoaderBetween::SetTimeToShowHide() {
  // -1 marks the time as unset; a value given in the data is kept and the settings are not asked.
  if (timeToShowHide != -1.f) return;
  timeToShowHide = ConfigManager::Exist() ? ConfigManager::Instance()->GetTimeLoaderBetween() : DEFAULT_TIME;
}

engine::UIImage* LoaderBetween::Image() {
  if (!LoaderBcgrImage) LoaderBcgrImage = GetComponent<engine::UIImage>();
  return LoaderBcgrImage.Get();
}

engine::Routine LoaderBetween::Show() {
  // The cover may be destroyed during the wait, so the code after it goes through this Ref.
  engine::Ref<LoaderBetween> self(this);
  SetTimeToShowHide();
  engine::UIImage* image = Image();
  if (image && image->Alpha() != 1.f) {
    // Hide leaves the object inactive, so it is switched on before fading in.
    GetGameObject().SetActive(true);
    engine::TweenAlpha(*image, 1.f, timeToShowHide);
    co_await engine::WaitSeconds{timeToShowHide};
  }
  if (LoaderBetween* cover = self.Get()) cover->GetTransform().SetAsLastSibling();
}

engine::Routine LoaderBetween::Hide() {
  engine::Ref<LoaderBetween> self(this);
  SetTimeToShowHide();
  engine::UIImage* image = Image();
  if (image && image->Alpha() != 0.f) {
    engine::TweenAlpha(*image, 0.f, timeToShowHide);
    co_await engine::WaitSeconds{timeToShowHide};
  }
  if (LoaderBetween* cover = self.Get()) cover->GetGameObject().SetActive(false);
}

}  // namespace Vantora
