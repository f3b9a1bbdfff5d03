/*
 * Sets up cameras with a vertical gradient behind them, and for the puzzle stage a sound manager
 * as well. Both builders share one helper that creates the camera object, fills in its fields
 * while it is inactive and then activates it. The puzzle stage takes its colours from the settings
 * when both of them parse and otherwise uses the built-in pair; the start-up cover uses the
 * built-in pair directly and leaves its camera untagged.
 */
#include "app/PuzzleStage.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/audio/CameraGradientBackground.h"
#include "game/audio/SoundClipPrefetch.h"
#include "game/audio/SoundManager.h"
#include "game/content/ConfigManager.h"

namespace vantora_app {
namespace {
// The backdrop without usable settings: a soft sky over a pale lilac floor.
const engine::Color kBackdropTop(0x7F / 255.f, 0xB3 / 255.f, 0xF5 / 255.f);
const engine::Color kBackdropBottom(0xF3 / 255.f, 0xE7 / 255.f, 0xFF / 255.f);

// The puzzle camera with its gradient backdrop.
engine::GameObject* AddBackdropCamera(engine::World& world, const std::string& name, const engine::Color& top,
                                      const engine::Color& bottom) {
  engine::GameObject* cameraObject = world.CreateObject(name);
  // Far enough back that a turned puzzle's depth scatter stays in front of the near plane.
  cameraObject->GetTransform().SetPosition({0, 0, -20});
  // Inactive while set up: the backdrop is built from its fields when the camera first becomes active.
  cameraObject->SetActive(false);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kPuzzleOrthographicSize;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 100.f;
  camera->backgroundColor = bottom;
  auto* backdrop = cameraObject->AddComponent<Vantora::CameraGradientBackground>();
  backdrop->TopColor = top;
  backdrop->BottomColor = bottom;
  backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
  cameraObject->SetActive(true);
  return cameraObject;
}
}  // namespace

// Reads two hex digits at a time into one channel, so "#7FB3F5" gives 127/255, 179/255 and
// 245/255. Alpha stays 1 unless a fourth pair follows. The length check comes first, so every
// substr yields a full pair.
std::optional<engine::Color> ParseHexColour(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    char* end = nullptr;
    const std::string byte = text.substr(i, 2);
    const long v = std::strtol(byte.c_str(), &end, 16);
    // strtol stops at the first character it cannot use, so a pair like "1G" leaves `end` after
    // one character and the whole text is refused.
    if (end != byte.c_str() + 2) return std::nullopt;
    c[k] = static_cast<float>(v) / 255.f;
  }
  return engine::Color(c[0], c[1], c[2], c[3]);
}

void BuildPuzzleStage(engine::World& world, const Vantora::ConfigManager* config) {
  engine::Color top = kBackdropTop, bottom = kBackdropBottom;
  // The colour pair is asked for only once the settings are known to exist.
  if (config && config->GeneralSettings) {
    const auto colours = config->BackColorPair();
    const auto t = ParseHexColour(colours->first), b = ParseHexColour(colours->second);
    // The two colours are taken together or not at all, so one readable colour is never mixed with
    // a default one.
    if (t && b) {
      top = *t;
      bottom = *b;
    } else {
      engine::Log::Warning("vantora: the settings' backdrop colours \"" + colours->first + "\", \"" + colours->second +
                           "\" are not #RRGGBB; using the default ones");
    }
  }
  engine::GameObject* cameraObject = AddBackdropCamera(world, "Main Camera", top, bottom);
  cameraObject->SetTag("MainCamera");
  Vantora::SoundManager::CreateInScene(world, Vantora::SoundClipPrefetch::TakeOrLoad(world));
}

void BuildStartupCover(engine::World& world) {
  AddBackdropCamera(world, "Cover Camera", kBackdropTop, kBackdropBottom);
}

}  // namespace vantora_app
