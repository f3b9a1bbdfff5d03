/*
 * Enters the interface's concrete component types in the component registry, one line per type.
 * RegisterIfAbsent leaves existing entries alone, which is what makes a repeated call harmless.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

namespace engine {

// The shared bases Graphic, Selectable and BaseMeshEffect have no entry here. Registering a base
// does not cover its subclasses: Outline is listed beside Shadow although it derives from it. A
// new concrete component therefore needs its own line.
void RegisterUIComponents() {
  auto& r = ComponentRegistry::Get();
  r.RegisterIfAbsent<RectTransform>();
  r.RegisterIfAbsent<Canvas>();
  r.RegisterIfAbsent<CanvasGroup>();
  r.RegisterIfAbsent<RectMask>();
  r.RegisterIfAbsent<UIImage>();
  r.RegisterIfAbsent<RawImage>();
  r.RegisterIfAbsent<MeshGraphic>();
  r.RegisterIfAbsent<Text>();
  r.RegisterIfAbsent<Shadow>();
  r.RegisterIfAbsent<Outline>();
  r.RegisterIfAbsent<Button>();
  r.RegisterIfAbsent<Toggle>();
  r.RegisterIfAbsent<Slider>();
  r.RegisterIfAbsent<ScrollView>();
  r.RegisterIfAbsent<HorizontalLayoutGroup>();
  r.RegisterIfAbsent<VerticalLayoutGroup>();
  r.RegisterIfAbsent<GridLayoutGroup>();
  r.RegisterIfAbsent<LayoutElement>();
  r.RegisterIfAbsent<ContentSizeFitter>();
}

}  // namespace engine
