#pragma once
// `vantora --ui-showcase`: one screen with every widget of the interface toolkit, for looking at and for
// scripted screenshots (content/scripts/ui_showcase.json).
namespace engine {
class World;
class PackagedResources;
}  // namespace engine

namespace vantora_app {

// Builds the screen into `world` (sprites and fonts from the packaged "general_ui" bundle, the list's row
// from the packaged template "ui/ShowcaseRow.template.json"). Missing content is logged and left out.
void BuildUiShowcase(engine::World& world, const engine::PackagedResources& resources);

}  // namespace vantora_app
