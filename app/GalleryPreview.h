#pragma once
// `vantora --gallery-preview`: the main scene shows the gallery screen over the real catalogue and progress
// instead of playing puzzles one after another, for looking at it (and scripted screenshots) before the main
// scene's controller exists. The next puzzle carries the highlight; a tap on a puzzle is only logged.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace vantora_app {

class GalleryPreview : public engine::Component {
 public:
  static constexpr const char* kTemplate = "GalleryScreen";

  void OnStart() override;
  REFLECT(GalleryPreview)

  // Turns a freshly built main scene into the preview: the puzzle player goes, the preview comes.
  static void ConvertMainScene(engine::World& world);
};

}  // namespace vantora_app
