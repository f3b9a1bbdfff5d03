#pragma once
// The slot of a nested bonus pack not opened yet, at the end of its parent's section: the pack's picture and
// name and an open label. A click places the pack's puzzles in the section and removes the slot.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/PackInfo.h"
#include "game/core/UserProgress.h"
#include "game/ui/gallery/GallerySources.h"

namespace Vantora {

class PackViewContainer;

class NestedPack : public engine::Component {
 public:
  engine::Ref<engine::UIImage> backgroundImage;
  engine::Ref<engine::UIImage> mainImage;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> progressLabel;
  engine::Ref<engine::GameObject> OpenLabel;
  engine::Ref<engine::Button> adButton;
  REFLECT(NestedPack, backgroundImage, mainImage, label, progressLabel, OpenLabel, adButton)

  const ShardgramTypeDefs::Puzzles::PackInfo* PackInfo = nullptr;
  engine::Ref<PackViewContainer> ParentPackContainer;

  void Init(const ShardgramTypeDefs::Puzzles::PackInfo& PackInfo,
            std::shared_ptr<ShardgramTypeDefs::UserProfile::PackProgress> PackProgress,
            PackViewContainer* parentPackContainer, const GallerySources& sources);
  void OnOpenClick();

 private:
  bool opened_ = false;
};

}  // namespace Vantora
