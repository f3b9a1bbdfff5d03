// Template and scene text from outside, read against the engine's registered components.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateReader.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderComponents.h"

// Reads the same input twice, as a template and then as a scene, whatever the first read gives.
// The first call clears the log sinks and registers the render and audio components, which has to
// happen before either read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Default-built, and shared by both reads.
  const engine::AssetResolver none;
  if (auto tmpl = engine::TemplateReader::ReadTemplateText(text, "fuzz.template.json", none)) (void)tmpl->Root();
  engine::SceneAsset::ReadText(text, "fuzz.scene.json", none);
  return 0;
}
