#pragma once
// A world with a 1080x1920 screen, pointer input, in-memory services, the main canvas (safe area and cover)
// and an interface manager whose templates are built in code; stand-ins for the gallery and the in-puzzle
// screen record what the manager and the back key ask of them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/platform/FakeApplicationServices.h"
#include "game/platform/GameContext.h"
#include "game/ui/UIManager.h"
#include "game/ui/gallery/IMenuUI.h"
#include "game/ui/motion/LoaderBetween.h"
#include "game/ui/panels/InfoPanel.h"
#include "game/ui/panels/SettingsPanel.h"
#include "game/ui/puzzle_screen/IPuzzleUI.h"
#include "game/ui/screen_fit/UISafeArea.h"

namespace vantora_ui_test {

using namespace Vantora;

// Calls are counted rather than kept as a flag, so a test can tell a single Show from a repeated
// one and notice a Hide that should not have come.
class MenuStandIn : public engine::Component, public IMenuUI {
 public:
  int shows = 0, hides = 0;
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
  REFLECT(MenuStandIn)
};

// Separate counters let a test tell a back request passed to the puzzle screen from a direct
// return to the menu.
class PuzzleScreenStandIn : public engine::Component, public IPuzzleUI {
 public:
  int backs = 0, returns = 0;
  void Back() override { ++backs; }
  void ReturnToMenu() override { ++returns; }
  REFLECT(PuzzleScreenStandIn)
};

// A detached element with a layout rectangle (and optional image) under `parent`.
inline engine::GameObject* Node(engine::GameObject* parent, const std::string& name, bool image = false) {
  // The layout rectangle goes on first, so an element always has one before its image or any
  // component a caller adds later.
  std::unique_ptr<engine::GameObject> o = engine::GameObject::CreateDetached(name);
  o->AddComponent<engine::RectTransform>();
  if (image) o->AddComponent<engine::UIImage>();
  // With a parent, the parent takes ownership and the returned pointer only borrows. With a null
  // parent the ownership is released to the caller, who must wrap the pointer at once, as both
  // template functions do, or the tree leaks.
  return parent ? parent->AddChild(std::move(o)) : o.release();
}

// The InfoPanel as its template wires it: a dimming background at 45 %, the inner panel, a close button, a label.
inline std::shared_ptr<engine::ObjectTemplate> InfoTemplate() {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "InfoPanel"));
  auto* panel = root->AddComponent<InfoPanel>();
  engine::GameObject* bcgr = Node(root.get(), "Background", true);
  // The fractions are bytes over 255: 0.118, 0.165 and 0.29 come to about 30, 42 and 74, which is
  // #1E2A4A.
  bcgr->GetComponent<engine::UIImage>()->color = {0.118f, 0.165f, 0.29f, 0.45f};
  engine::GameObject* inner = Node(root.get(), "InnerPanel", true);
  engine::GameObject* close = Node(inner, "CloseButton", true);
  close->AddComponent<engine::Button>();
  engine::GameObject* label = Node(inner, "InfoLabel");
  label->AddComponent<engine::Text>();
  // The panel's references point at components inside its own tree, so they stay valid when the
  // whole root moves into the template below.
  panel->BcgrImage = bcgr->GetComponent<engine::UIImage>();
  panel->InnerPanel = inner->GetComponent<engine::RectTransform>();
  panel->CloseButton = close->GetComponent<engine::Button>();
  panel->InfoLabel = label->GetComponent<engine::Text>();
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

// A reduced settings page: the image sits on the root itself and the close button is the one
// reference wired here. A test that needs other controls has to put a fuller template into the
// map.
inline std::shared_ptr<engine::ObjectTemplate> SettingsTemplate() {
  std::unique_ptr<engine::GameObject> root(Node(nullptr, "SettingsPanel", true));
  auto* panel = root->AddComponent<SettingsPanel>();
  engine::GameObject* close = Node(root.get(), "CloseButton", true);
  panel->CloseButton = close->AddComponent<engine::Button>();
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

class PanelWorld : public ::testing::Test {
 protected:
  // Same step for every frame, so timings do not depend on the speed of the machine: 30 frames are
  // half a second.
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    display = &world.AddSystem<engine::Display>();
    display->screen = engine::ScreenInfo{1080, 1920, 1.f};
    input = &world.AddSystem<engine::PointerInput>();
    GameContext::Services services;
    services.prefs = &prefs;
    services.application = &application;
    // Without a provider of its own, the fixture leaves the ads entry as Services initialises it.
    if (adProvider) services.ads = adProvider;
    context = &world.AddSystem<GameContext>(services);
    engine::TweenSystem::Of(world);

    engine::GameObject* c = world.CreateObject("Canvas");
    // The tag comes from the manager's own constant, so the canvas follows if that value changes.
    c->SetTag(UIManager::MAIN_CANVAS_TAG);
    c->AddComponent<engine::RectTransform>();
    canvas = c->AddComponent<engine::Canvas>();
    engine::GameObject* safe = world.CreateObject("SafeArea", &c->GetTransform());
    safe->AddComponent<engine::RectTransform>()->Stretch();
    safeArea = safe->AddComponent<UISafeArea>();
    engine::GameObject* cover = world.CreateObject("Cover", &c->GetTransform());
    cover->AddComponent<engine::RectTransform>()->Stretch();
    coverImage = cover->AddComponent<engine::UIImage>();
    // The cover starts both transparent and, once its loader is attached, inactive, so it is out
    // of the way until something activates it.
    coverImage->SetAlpha(0.f);
    loader = cover->AddComponent<LoaderBetween>();
    cover->SetActive(false);

    ui = world.CreateObject("UIManager")->AddComponent<UIManager>();
    templates["InfoPanel"] = InfoTemplate();
    templates["SettingsPanel"] = SettingsTemplate();
    // The map is searched at each request, so a test may add or replace a template after SetUp. An
    // unknown name yields null, and find keeps the lookup from inserting an empty entry.
    ui->SetPrefabSource([this](const std::string& name) {
      auto it = templates.find(name);
      return it == templates.end() ? nullptr : it->second;
    });
    menu = world.CreateObject("Gallery")->AddComponent<MenuStandIn>();
    ui->MenuUI = menu;
    puzzleScreen = world.CreateObject("PuzzleUI")->AddComponent<PuzzleScreenStandIn>();
    ui->PuzzleUI = puzzleScreen;
    // One frame runs after the menu and puzzle screen are assigned, so test bodies start with a
    // fully connected world that has already been stepped.
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Game time in frames of the fixed step, rounded up.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.999f)); }
  // The push is only queued input; the frame that follows lets the world handle it before the test
  // checks the result.
  void PressBack() {
    input->PushBack();
    Step();
  }
  // The list can still hold entries whose panel is gone, so its size is not the answer. Each
  // living entry adds one: three entries with one dead give 2.
  size_t OpenPanels() const {
    size_t n = 0;
    for (const auto& p : ui->Panels) n += p.IsAlive();
    return n;
  }

  engine::World world;
  engine::MemoryPrefStore prefs;
  FakeApplicationServices application;
  AdProvider* adProvider = nullptr;  // a fixture's own ad service, set before SetUp
  engine::Display* display = nullptr;
  engine::PointerInput* input = nullptr;
  GameContext* context = nullptr;
  engine::Canvas* canvas = nullptr;
  UISafeArea* safeArea = nullptr;
  engine::UIImage* coverImage = nullptr;
  LoaderBetween* loader = nullptr;
  UIManager* ui = nullptr;
  MenuStandIn* menu = nullptr;
  PuzzleScreenStandIn* puzzleScreen = nullptr;
  std::map<std::string, std::shared_ptr<engine::ObjectTemplate>> templates;
};

}  // namespace vantora_ui_test
