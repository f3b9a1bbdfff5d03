#pragma once
// Base of every dialog and page. A pop-up (IsPopUp) opens over whatever is shown with its own entrance and exit;
// a full panel replaces the screen under the cover fade. Only UIManager destroys panels: a panel hands itself to
// its close callback (the last argument of every Init) and the manager does the rest.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace Vantora {

class BasePanel : public engine::Component {
 public:
  using CloseCallback = std::function<void(BasePanel*)>;

  // Pop-up entrance and exit timings.
  static constexpr float SHOW_FADE_SEC = 0.3f;
  static constexpr float PUNCH_SCALE = 0.2f;
  static constexpr float PUNCH_SEC = 0.5f;
  static constexpr int PUNCH_VIBRATO = 3;
  static constexpr float PUNCH_ELASTICITY = 1.f;
  static constexpr float CLOSE_FADE_SEC = 0.6f;
  static constexpr float CLOSE_SCALE_SEC = 0.4f;

  bool IsPopUp = false;

  virtual void Show() {}
  // Asks the panel to close; the base does nothing.
  virtual void Close() {}
  bool Closing() const { return IsClosing; }

  REFLECT(BasePanel)

 protected:
  // The pop-up entrance: the dimming background fades from 0 to the alpha the template gave it while the inner
  // panel gets a scale punch.
  void PlayPopUpShow(engine::UIImage* BcgrImage, engine::RectTransform* InnerPanel);
  // The pop-up exit, once: the background fades out and then `OnCloseCallback(this)` runs; the inner panel
  // shrinks meanwhile. Without a background the callback runs at once.
  void PlayPopUpClose(engine::UIImage* BcgrImage, engine::RectTransform* InnerPanel,
                      const CloseCallback& OnCloseCallback);

  bool IsClosing = false;
};

}  // namespace Vantora
