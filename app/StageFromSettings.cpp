/*
 * Finishes a scene loaded with its own camera: one component gives the backdrop its material and
 * the settings' colours, the other creates the sound manager. Both do all their work once, in
 * OnCreate, and keep no state.
 */
#include "app/StageFromSettings.h"

#include "app/PuzzleStage.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/audio/SoundClipPrefetch.h"
#include "game/audio/SoundManager.h"
#include "game/content/ConfigManager.h"

namespace vantora_app {

void StageFromSettings::OnCreate() {
  auto* backdrop = GetComponent<Vantora::CameraGradientBackground>();
  if (!backdrop) {
    engine::Log::Warning("StageFromSettings: no backdrop on " + Name());
    return;
  }
  // Done before the settings are looked at, so the backdrop has a material even when the scene's
  // own colours stay.
  if (!backdrop->Mat) backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
  const Vantora::ConfigManager* config = Vantora::ConfigManager::Exist() ? Vantora::ConfigManager::Instance() : nullptr;
  if (!config || !config->GeneralSettings) return;
  const auto colours = config->BackColorPair();
  const auto top = ParseHexColour(colours->first), bottom = ParseHexColour(colours->second);
  // Either colour failing to parse keeps both of the scene's, so the gradient never mixes two
  // sources.
  if (!top || !bottom) {
    engine::Log::Warning("StageFromSettings: the settings' backdrop colours \"" + colours->first + "\", \"" +
                         colours->second + "\" are not #RRGGBB; keeping the scene's");
    return;
  }
  backdrop->TopColor = *top;
  backdrop->BottomColor = *bottom;
  // The camera is optional here; its clear colour follows the gradient's lower end.
  if (auto* camera = GetComponent<engine::Camera>()) camera->backgroundColor = *bottom;
}

void SceneSounds::OnCreate() {
  Vantora::SoundManager::CreateInScene(*GetWorld(), Vantora::SoundClipPrefetch::TakeOrLoad(*GetWorld()));
}

}  // namespace vantora_app
