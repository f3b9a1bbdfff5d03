#pragma once
// Shared set-up of the tests that draw templates of the built "general_ui" bundle: the bundle and its font,
// the canvas the templates hang under, stepping to a frame that is written next to the build, the label
// languages read from content/Resources, and a few pixel probes.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/FontAsset.h"
#include "engine/input/PointerInput.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/UIManager.h"
#include "game/ui/screen_fit/UISafeArea.h"
#include "tests/engine/render/HeadlessGl.h"

namespace engine::testing {

class GeneralUiDrawTest : public HeadlessGlTest {
 protected:
  // The GL host and the bundle, the first thing of a SetUp: false when the test is to stop there (no host, the
  // bundle not built, which skips it, or not read). `registerMore` adds the component types of the caller's
  // templates before they are read.
  bool StartGeneralUi(void (*registerMore)() = nullptr) {
    HeadlessGlTest::SetUp();
    if (!host_) return false;
    LoadGeneralUi(registerMore);
    return !IsSkipped() && !HasFatalFailure();
  }
  // Pointer input, tweens and the bundle's main font as the default one.
  void AddUiSystems() {
    W().AddSystem<PointerInput>();
    TweenSystem::Of(W());
    UISystem::Of(W()).Fonts().SetDefaultFont(bundle->LoadAsset<FontAsset>("font_main"));
  }
  // "Canvas/SafeArea", returning the safe area. As the main canvas it carries the tag the UI manager looks
  // for and its safe area follows the screen's insets.
  GameObject* MakeCanvas(bool asMainCanvas) {
    GameObject* c = W().CreateObject("Canvas");
    if (asMainCanvas) c->SetTag(Vantora::UIManager::MAIN_CANVAS_TAG);
    c->AddComponent<RectTransform>();
    c->AddComponent<Canvas>();
    GameObject* safe = W().CreateObject("SafeArea", &c->GetTransform());
    safe->AddComponent<RectTransform>()->Stretch();
    if (asMainCanvas) safe->AddComponent<Vantora::UISafeArea>();
    return safe;
  }

  // Steps `frames` frames of 1/60 s, then reads the screen and writes it to `file` in the build folder.
  Image StepAndRead(int frames, const std::string& file) {
    for (int i = 0; i < frames; ++i) W().Step(1.f / 60);
    Image img = Renderer().ReadScreen();
    WritePng(img, std::string(VANTORA_BINARY_DIR) + "/" + file);
    return img;
  }
  Image Settle(float seconds, const std::string& file) { return StepAndRead(static_cast<int>(seconds * 60), file); }

  // A locale manager on the game's own label tables, started in `lang`; the caller checks that it took.
  Vantora::LocaleManager* StartLocale(const std::string& lang) {
    auto* locale = W().CreateObject("Locale_" + lang)->AddComponent<Vantora::LocaleManager>();
    locale->SetResourceLoader([](std::string_view name) -> std::optional<std::string> {
      std::ifstream in(std::string(VANTORA_SOURCE_DIR) + "/content/Resources/" + std::string(name) + ".json");
      if (!in) return std::nullopt;
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    });
    locale->SetSystemLanguage(lang);
    locale->Initialize();
    return locale;
  }

  static Vec4 RectOf(const Component& c) { return c.GetGameObject().GetComponent<RectTransform>()->ScreenRect(); }
  // The screen rect of the object at `path`, or an empty one (and a failure) when there is none.
  Vec4 RectAt(const std::string& path) {
    GameObject* o = W().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<RectTransform>()->ScreenRect() : Vec4(0);
  }
  static Color32 At(const Image& img, float x, float y) {
    return img.AtScreen(static_cast<int>(x), static_cast<int>(y));
  }
  static Color32 At(const Image& img, Vec2 p) { return At(img, p.x, p.y); }
  // Pixels of the on-screen part of `r` within `tol` of `want`.
  static int CountNear(const Image& img, const Vec4& r, const Color32& want, int tol) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x)
        if (x >= 0 && y >= 0 && x < img.width && y < img.height && Near(img.AtScreen(x, y), want, tol)) ++n;
    return n;
  }

  std::shared_ptr<AssetBundle> bundle;

 private:
  void LoadGeneralUi(void (*registerMore)()) {
    const std::filesystem::path path = std::string(VANTORA_BINARY_DIR) + "/app/PackagedAssets/general_ui";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "general_ui is not built at " << path;
    Vantora::RegisterGameUIComponents();
    if (registerMore) registerMore();
    bundle = AssetBundle::LoadFromFile(path.string());
    ASSERT_NE(bundle, nullptr);
  }
};

}  // namespace engine::testing
