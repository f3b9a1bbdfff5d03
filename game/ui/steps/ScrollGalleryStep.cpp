/*
 * Moves the gallery's list in one tick, without a simulated drag. Register reads either a position
 * or a pack with an offset; when "position" is present the other two keys are not read. Tick goes
 * from the menu to the gallery and its scroll view, then sets the normalised position or works out
 * the content's offset from the place of the pack's section.
 */
#include "game/ui/steps/ScrollGalleryStep.h"

#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/PackViewContainer.h"

namespace Vantora {

namespace {
class ScrollGalleryImpl final : public engine::AutomationStep {
 public:
  ScrollGalleryImpl(std::string pack, std::optional<float> position, float offset)
      : pack_(std::move(pack)), position_(position), offset_(offset) {}

  engine::StepResult Tick(engine::AutomationContext& ctx) override {
    PuzzlesGaleryView* gallery = nullptr;
    for (MenuUI* menu : ctx.world.FindObjectsOfType<MenuUI>())
      if (menu->PuzzlesGaleryView) gallery = menu->PuzzlesGaleryView.Get();
    if (!gallery || !gallery->PacksContainer) return engine::StepResult::Fail("no gallery on screen");
    engine::RectTransform* content = gallery->PacksContainer.Get();
    engine::ScrollView* scroll = content->GetGameObject().GetComponentInParent<engine::ScrollView>();
    if (!scroll) return engine::StepResult::Fail("the gallery's content is in no scroll view");
    // Movement left over from an earlier scroll would carry the list away from the place set
    // below.
    scroll->StopMovement();
    if (position_) {
      scroll->SetVerticalNormalizedPosition(*position_);
      return engine::StepResult::Yield();
    }
    PackViewContainer* section = gallery->Section(pack_);
    if (!section) return engine::StepResult::Fail("pack \"" + pack_ + "\" has no section in the gallery");
    // The viewport is optional, and the scroll view's own rect stands in for it. With neither, the
    // height counts as 0.
    engine::RectTransform* view =
        scroll->viewport ? scroll->viewport.Get() : scroll->GetGameObject().GetComponent<engine::RectTransform>();
    const float viewHeight = view ? view->Size().y : 0.f;
    // Content 3000 high in a view of 800 can move by 2200 at most: a section at local y -1200 with
    // offset 50 gives 1250, and one at -2600 is held at 2200. Content shorter than the view gives
    // 0, which also keeps the clamp's bounds in order.
    const float most = std::max(0.f, content->Size().y - viewHeight);
    // Sections hang from the content's top edge: their local y is minus their distance from it.
    const float offset = std::clamp(-section->GetTransform().LocalPosition().y + offset_, 0.f, most);
    content->SetAnchoredPosition({content->anchoredPosition.x, offset});
    return engine::StepResult::Yield();
  }

 private:
  std::string pack_;
  std::optional<float> position_;
  float offset_ = 0.f;
};
}  // namespace

void ScrollGalleryStep::Register(engine::AutomationRunner& runner) {
  runner.RegisterStep(kName, [](engine::StepArgs& args) -> std::unique_ptr<engine::AutomationStep> {
    std::optional<float> position;
    std::string pack;
    float offset = 0.f;
    if (args.Has("position")) {
      // Positions outside the range are pulled in, so 1.5 means the top.
      if (auto p = args.RequireNumber("position")) position = static_cast<float>(std::clamp(*p, 0.0, 1.0));
    } else {
      pack = args.RequireString("pack").value_or("");
      offset = static_cast<float>(args.Number("offset", 0.0));
    }
    return std::make_unique<ScrollGalleryImpl>(std::move(pack), position, offset);
  });
}

}  // namespace Vantora
