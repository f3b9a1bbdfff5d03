#pragma once
// The house video's screen: while a clip plays it covers everything with the backdrop gradient, one of our
// packs' pictures slowly zooming and panning, the pack's name and a countdown; the close button shows once
// the clip may be closed. Only that button closes the clip, and only then; the provider rewards at the end
// and reports the close itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/HouseVideoAdProvider.h"

namespace Vantora {

class HouseVideoScreen : public engine::Component {
 public:
  static constexpr const char* ROOT_NAME = "HouseVideo";
  static constexpr int SORT_ORDER = 1000;  // above every scene canvas and pop-up
  // The picture grows from 1 to ZOOM_TO times its size and drifts PAN_PIXELS left to right over the clip.
  static constexpr float PICTURE_SIZE = 760.f;
  static constexpr float ZOOM_TO = 1.12f;
  static constexpr float PAN_PIXELS = 80.f;

  // Becomes the provider's viewer; the provider must outlive this component or be detached by destroying it.
  void Attach(HouseVideoAdProvider& provider);

  // Null while no clip is on screen.
  engine::GameObject* Screen() const { return screen_.Get(); }
  engine::Button* CloseButton() const { return closeButton_.Get(); }
  engine::Text* Countdown() const { return countdown_.Get(); }
  engine::RectTransform* Picture() const { return picture_.Get(); }
  const std::string& PackUID() const { return packUID_; }

  // What the countdown reads for `remaining` seconds: whole seconds, rounded up.
  static std::string CountdownText(float remaining);
  // The picture's scale and horizontal offset at `progress` (0 at the start, 1 at the end).
  static float ZoomAt(float progress);
  static float PanAt(float progress);

  void OnUpdate() override;
  void OnDestroy() override;

  REFLECT(HouseVideoScreen)

 private:
  void OnClipStarted(const HouseVideoAdProvider::Clip& clip);
  void OnClipEnded(bool rewarded);
  void Build(const HouseVideoAdProvider::Clip& clip);
  void Refresh();
  void Detach();

  HouseVideoAdProvider* provider_ = nullptr;  // not owned
  engine::Event<const HouseVideoAdProvider::Clip&>::HandlerId started_ = 0;
  engine::Event<bool>::HandlerId ended_ = 0;
  engine::Ref<engine::GameObject> screen_;
  engine::Ref<engine::RectTransform> picture_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::GameObject> pill_;
  std::string packUID_;
  float duration_ = 0;
  int clipNumber_ = 0;
};

}  // namespace Vantora
