#pragma once
// Sizes its own element to what it measures (its layout group's or graphic's min or preferred size) on the
// axes asked for: a scrolling list's content grows with its rows.
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  REFLECT(ContentSizeFitter, horizontalFit, verticalFit)

  void FitSelf(RectTransform& self) override;
  void OnEnable() override;
};

}  // namespace engine
