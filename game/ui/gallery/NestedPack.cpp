/*
 * Fills the slot of an unopened bonus pack and turns one click into an opened pack. Init stores
 * the pack and its parent section, fills the widgets from the sources and hooks the button; the
 * click then goes through OnOpenClick to the section's CreateNestedPuzzles, and the slot's object
 * is destroyed. The pack is kept as a bare pointer, so it must outlive the slot.
 */
#include "game/ui/gallery/NestedPack.h"

#include "engine/core/World.h"
#include "game/locale/LocaleManager.h"
#include "game/locale/LocaleText.h"
#include "game/ui/gallery/PackViewContainer.h"

namespace Vantora {

void NestedPack::Init(const ShardgramTypeDefs::Puzzles::PackInfo& pack,
                      std::shared_ptr<ShardgramTypeDefs::UserProfile::PackProgress>,
                      PackViewContainer* parentPackContainer, const GallerySources& sources) {
  PackInfo = &pack;
  ParentPackContainer = parentPackContainer;
  const std::string sid = "SID_" + pack.packUID;
  LocaleText::Show(label.Get(), [sid] { return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : sid; });
  if (sources.Sprite) {
    // A missing sprite leaves the template's image.
    if (backgroundImage && !pack.background.empty())
      if (auto sprite = sources.Sprite(pack.background)) {
        backgroundImage->SetSprite(std::move(sprite));
        backgroundImage->SetColor(engine::Color::White());
      }
    if (mainImage)
      if (auto sprite = sources.Sprite(pack.packUID)) mainImage->SetSprite(std::move(sprite));
  }
  if (adButton) {
    engine::Ref<NestedPack> self(this);
    adButton->onClick.Add(
        [self] {
          if (auto* s = self.Get()) s->OnOpenClick();
        },
        this);
  }
  // The label's whole parent is switched off, so whatever shares that group with it disappears
  // too.
  if (progressLabel)
    if (engine::Transform* group = progressLabel->GetTransform().Parent()) group->Owner().SetActive(false);
  if (OpenLabel) OpenLabel->SetActive(true);
}

void NestedPack::OnOpenClick() {
  // A second click before the slot is gone opens nothing more.
  if (opened_) return;
  // Set before the section is called, so a click that re-enters here stops above.
  opened_ = true;
  if (PackViewContainer* section = ParentPackContainer.Get()) section->CreateNestedPuzzles();
  if (engine::World* world = GetWorld()) world->Destroy(&GetGameObject());
}

}  // namespace Vantora
