/*
 * Turns a ShareResult into a note that runs through fade-in, wait and fade-out. Show fills in the
 * text and starts both the fade-in and the StayThenFade routine, which later fades the note out
 * and deactivates its object. The routine and the canvas group's tweens carry over from one show
 * to the next, so Show and HideNow both stop them before setting a new state.
 */
#include "game/ui/sharing/ShareConfirmation.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/locale/LocaleManager.h"
#include "game/platform/GameContext.h"

namespace Vantora {
namespace {

std::string Localised(const char* sid) {
  // Without a locale manager the string id itself is shown.
  return LocaleManager::Exist() ? LocaleManager::Instance()->Get(sid) : std::string(sid);
}

// Only an absolute HOME counts. Unset, empty or relative, it gives an empty path, which ShownPath
// takes as "do not shorten".
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? std::filesystem::path(home) : std::filesystem::path();
}

}  // namespace

std::string ShareConfirmation::ShownPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string full = path.lexically_normal().string();
  if (home.empty()) return full;
  // Normalising keeps a trailing slash, so it is trimmed before the comparison; a lone "/" stays
  // as it is.
  std::string root = home.lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The slash after the prefix keeps a sibling folder from matching: with home "/home/user",
  // "/home/user/a.png" becomes "~/a.png" but "/home/user2/a.png" stays whole. A home of "/" never
  // shortens anything.
  if (root.size() > 1 && full.size() > root.size() && full.compare(0, root.size(), root) == 0 &&
      full[root.size()] == '/')
    return "~" + full.substr(root.size());
  return full;
}

std::string ShareConfirmation::ShownFolder(const std::filesystem::path& picture) {
  const std::filesystem::path folder = picture.lexically_normal().parent_path();
  const std::string name = folder.filename().string();
  const std::string parent = folder.parent_path().filename().string();
  // A picture right under the root has a folder with no name, so "/a.png" gives "/";
  // "/Pictures/a.png" gives just "Pictures".
  if (name.empty()) return folder.string();
  return parent.empty() ? name : parent + "/" + name;
}

void ShareConfirmation::OnStart() { Wire(); }

void ShareConfirmation::Wire() {
  // OnStart and Show both come here, and the flag keeps a click from being handled twice. It is
  // set even when there is no button, so OpenFolderButton must be assigned before the first call.
  if (wired_) return;
  wired_ = true;
  if (OpenFolderButton) OpenFolderButton->onClick.Add(this, &ShareConfirmation::OnOpenFolderClick);
}

void ShareConfirmation::Show(const ShareResult& result) {
  Wire();
  if (result.ok)
    engine::Log::Info("ShareConfirmation: picture saved to " + ShownPath(result.savedTo, HomeFolder()));
  else
    engine::Log::Info("ShareConfirmation: the picture could not be shared");
  Owner()->SetActive(true);
  StopAllRoutines();
  if (Message) {
    if (result.ok && !result.savedTo.empty()) {
      std::string text = Localised(SAVED_SID);
      const std::string shown = ShownFolder(result.savedTo);
      // A translation without the slot gets the folder added at its end, so the place is shown
      // either way.
      const auto slot = text.find("{0}");
      if (slot == std::string::npos)
        text += " " + shown;
      else
        text.replace(slot, 3, shown);
      Message->SetText(text);
    } else {
      Message->SetText(Localised(result.ok ? DONE_SID : FAILED_SID));
    }
  }
  if (OpenFolderButton) OpenFolderButton->Owner()->SetActive(result.ok && !result.savedTo.empty());
  if (canvasGroup) {
    // A fade-out from the previous show may still be running; left alone, it would pull against
    // the new fade-in and then deactivate the object.
    engine::TweenSystem::Of(*GetWorld()).Kill(canvasGroup.Get());
    canvasGroup->blocksRaycasts = true;
    engine::TweenAlpha(*canvasGroup, 1.f, FADE_SEC);
  }
  StartRoutine(StayThenFade());
}

void ShareConfirmation::HideNow() {
  StopAllRoutines();
  if (canvasGroup) {
    if (engine::World* world = GetWorld()) engine::TweenSystem::Of(*world).Kill(canvasGroup.Get());
    canvasGroup->SetAlpha(0.f);
    canvasGroup->blocksRaycasts = false;
  }
  Owner()->SetActive(false);
}

engine::Routine ShareConfirmation::StayThenFade() {
  // The wait includes the fade-in: 0.3 + 4 = 4.3 seconds, which leaves 4 at full opacity.
  co_await engine::WaitSeconds{FADE_SEC + VISIBLE_SECONDS};
  if (!canvasGroup) {
    Owner()->SetActive(false);
    co_return;
  }
  canvasGroup->blocksRaycasts = false;
  // The tween ends later, when the component may be gone, so the callback goes through a Ref and
  // tests it.
  engine::Ref<ShareConfirmation> self(this);
  engine::TweenAlpha(*canvasGroup, 0.f, FADE_SEC).OnComplete([self] {
    if (ShareConfirmation* note = self.Get()) note->Owner()->SetActive(false);
  });
}

void ShareConfirmation::OnOpenFolderClick() {
  engine::World* world = GetWorld();
  if (!world) return;
  if (!GameContext::Of(*world).Share().OpenSharedFolder())
    engine::Log::Warning("ShareConfirmation: the pictures folder could not be opened");
}

}  // namespace Vantora
