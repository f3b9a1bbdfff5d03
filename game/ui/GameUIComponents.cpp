/*
 * Fills the shared component registry with the types that interface scenes and templates refer to
 * by name, after the toolkit and the sounds have registered theirs. Entries here are added only
 * when absent, so a repeated call adds nothing and a type registered earlier stays as it was. Two
 * classes are called LocaleText, so the framework's takes a separate path: a renamed copy of its
 * description, looked up and added by that name. Registration has to come before loading any data
 * that names these types.
 */
#include "game/ui/GameUIComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/UIComponents.h"
#include "game/audio/SoundComponents.h"
#include "game/core/lumakit/DisableAfterPlay.h"
#include "game/core/lumakit/PoolObject.h"
#include "game/core/lumakit/TheObjectPool.h"
#include "game/locale/LocaleText.h"
#include "game/locale/lumakit/Locale.h"
#include "game/locale/lumakit/LumakitLocaleText.h"
#include "game/puzzle/ExclamationVFX.h"
#include "game/puzzle/Hint.h"
#include "game/ui/AndroidBackButtonHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextLabel.h"
#include "game/ui/gallery/HighlightPulse.h"
#include "game/ui/gallery/MenuUI.h"
#include "game/ui/gallery/NestedPack.h"
#include "game/ui/gallery/NextPuzzleAnimator.h"
#include "game/ui/gallery/PackViewContainer.h"
#include "game/ui/gallery/PackViewVisibilityChecker.h"
#include "game/ui/gallery/PuzzleButtonView.h"
#include "game/ui/gallery/PuzzlesGaleryView.h"
#include "game/ui/gallery/SparkleBurst.h"
#include "game/ui/house_video/HouseVideoScreen.h"
#include "game/ui/motion/AttentionPulse.h"
#include "game/ui/motion/ButtonAnimation.h"
#include "game/ui/motion/DontClickOnDrag.h"
#include "game/ui/motion/LoaderBetween.h"
#include "game/ui/motion/NeedClickButton.h"
#include "game/ui/motion/Rotate.h"
#include "game/ui/panels/BasePanel.h"
#include "game/ui/panels/ButtonTurnOffMaker.h"
#include "game/ui/panels/ChooseDifficultyPanel.h"
#include "game/ui/panels/DownloadBundlesPanel.h"
#include "game/ui/panels/InfoPanel.h"
#include "game/ui/panels/ResultPanel.h"
#include "game/ui/panels/SettingsPanel.h"
#include "game/ui/panels/TermsPanel.h"
#include "game/ui/panels/WaitForAdUI.h"
#include "game/ui/puzzle_screen/PuzzleUI.h"
#include "game/ui/screen_fit/CameraScreenFit.h"
#include "game/ui/screen_fit/OrientationLayout.h"
#include "game/ui/screen_fit/UISafeArea.h"
#include "game/ui/sharing/ScreenShootMaker.h"
#include "game/ui/sharing/ShareConfirmation.h"

namespace Vantora {

namespace {
// Serves both as the name given to the type and as the key of the lookup before it is added. The
// two must stay equal, or the lookup would miss the entry and a second call would add it again.
constexpr const char* kFrameworkLocaleText = "Lumakit.LocaleText";

// Copies the description generated for the framework's class and changes nothing but the name, so
// the generated one keeps its own. The copy is built on the first call and, as a function static,
// lives until the program ends, which keeps the returned reference valid.
const engine::ComponentType& FrameworkLocaleTextType() {
  static const engine::ComponentType type = [] {
    engine::ComponentType t = engine::ComponentTypeOf<Lumakit::LocaleText>();
    t.name = kFrameworkLocaleText;
    return t;
  }();
  return type;
}
}  // namespace

void RegisterGameUIComponents() {
  engine::RegisterUIComponents();
  RegisterSoundComponents();
  auto& registry = engine::ComponentRegistry::Get();
  // A component left out of this list is not registered here, so a new interface component needs
  // its own line.
  registry.RegisterIfAbsent<BasePanel>();
  registry.RegisterIfAbsent<UIManager>();
  registry.RegisterIfAbsent<UISafeArea>();
  registry.RegisterIfAbsent<AndroidBackButtonHandler>();
  registry.RegisterIfAbsent<LoaderBetween>();
  registry.RegisterIfAbsent<ButtonAnimation>();
  registry.RegisterIfAbsent<NeedClickButton>();
  registry.RegisterIfAbsent<DontClickOnDrag>();
  registry.RegisterIfAbsent<Rotate>();
  registry.RegisterIfAbsent<ButtonTurnOffMaker>();
  registry.RegisterIfAbsent<ChooseDifficultyPanel>();
  registry.RegisterIfAbsent<InfoPanel>();
  registry.RegisterIfAbsent<WaitForAdUI>();
  registry.RegisterIfAbsent<HouseVideoScreen>();
  registry.RegisterIfAbsent<DownloadBundlesPanel>();
  registry.RegisterIfAbsent<ScreenShootMaker>();
  registry.RegisterIfAbsent<SettingsPanel>();
  registry.RegisterIfAbsent<SparkleBurst>();
  registry.RegisterIfAbsent<TermsPanel>();
  registry.RegisterIfAbsent<LocaleText>();
  registry.RegisterIfAbsent<Lumakit::Locale>();
  // RegisterIfAbsent is given a class, not a name, so the check is written out here for the chosen
  // name. The first call finds no entry and adds the type; a second call finds it and skips the
  // Add.
  if (!registry.Find(kFrameworkLocaleText)) registry.Add(FrameworkLocaleTextType());
  // These go in under their own names; of the framework's types here, only the label is renamed.
  registry.RegisterIfAbsent<Lumakit::PoolObject>();
  registry.RegisterIfAbsent<Lumakit::TheObjectPool>();
  registry.RegisterIfAbsent<Lumakit::DisableAfterPlay>();
  // The gallery.
  registry.RegisterIfAbsent<MenuUI>();
  registry.RegisterIfAbsent<PuzzlesGaleryView>();
  registry.RegisterIfAbsent<PackViewContainer>();
  registry.RegisterIfAbsent<PackViewVisibilityChecker>();
  registry.RegisterIfAbsent<PuzzleButtonView>();
  registry.RegisterIfAbsent<NestedPack>();
  registry.RegisterIfAbsent<NextPuzzleAnimator>();
  registry.RegisterIfAbsent<HighlightPulse>();
  // In-puzzle screen: the overlay, its result panel and the share confirmation.
  registry.RegisterIfAbsent<PuzzleUI>();
  registry.RegisterIfAbsent<ResultPanel>();
  registry.RegisterIfAbsent<ShareConfirmation>();
  registry.RegisterIfAbsent<AttentionPulse>();
  registry.RegisterIfAbsent<UITextLabel>();
  registry.RegisterIfAbsent<Hint>();
  registry.RegisterIfAbsent<ExclamationVFX>();
  registry.RegisterIfAbsent<CameraScreenFit>();
  registry.RegisterIfAbsent<OrientationLayout>();
}

}  // namespace Vantora
