#pragma once
// Makes the interface's components loadable by name from scene and template data.
namespace engine {

// Canvas, RectTransform, the graphics, masks, groups, widgets, layout groups and effects; safe to call again.
void RegisterUIComponents();

}  // namespace engine
