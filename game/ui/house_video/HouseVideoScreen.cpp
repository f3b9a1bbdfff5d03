/*
 * Builds and drives a full-screen overlay in step with a clip provider. The provider's start event
 * builds the widgets from code, each update reads its remaining time and moves the picture,
 * countdown and close button to match, and its end event destroys the overlay. The overlay is a
 * root object of its own, not a child of this component, so the two can vanish separately: widgets
 * are held through Refs and checked before use. The close button only asks the provider to close;
 * the overlay goes when the end event comes back.
 */
#include "game/ui/house_video/HouseVideoScreen.h"
#include "game/ui/startup/SkyTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIImage.h"
#include "game/assets/AssetsManager.h"
#include "game/assets/StreamingAssetsHandler.h"
#include "game/audio/ButtonClickSound.h"
#include "game/core/Game.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/motion/ButtonAnimation.h"

namespace Vantora {

namespace {
const engine::Color kInk = engine::Color::FromBytes(0x2E, 0x3A, 0x59, 0xFF);
const engine::Color kPanel = engine::Color::FromBytes(0xFF, 0xFF, 0xFF, 0xEB);
const engine::Color kShade = engine::Color::FromBytes(0x1E, 0x2A, 0x4A, 0x33);

// Both anchors are the same point, so `size` is the element's full size and `position` its offset
// from that point of the parent.
engine::RectTransform& Element(engine::World& world, const char* name, engine::Transform& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size) {
  auto* rect = world.CreateObject(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return *rect;
}

// Null when there is no assets manager; Image then keeps just the colour.
std::shared_ptr<engine::Sprite> UISprite(const char* name) {
  if (!AssetsManager::Exist()) return nullptr;
  return AssetsManager::Instance()->GetPrefabFromAssetBundle<engine::Sprite>(StreamingAssetsHandler::GENERAL_UI_BUNDLE,
                                                                             name);
}

// Taps are off by default so that decoration does not catch them; a caller that needs them turns
// raycastTarget back on, as the close button does.
engine::UIImage& Image(engine::RectTransform& rect, const char* sprite, engine::Color color) {
  auto* image = rect.GetGameObject().AddComponent<engine::UIImage>();
  if (auto s = UISprite(sprite)) {
    image->SetSprite(std::move(s));
    image->SetType(engine::ImageType::Sliced);
  }
  image->SetColor(color);
  image->raycastTarget = false;
  return *image;
}

engine::Text& Label(engine::RectTransform& rect, const std::string& text, float size, engine::Color color) {
  auto* label = rect.GetGameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(color);
  label->raycastTarget = false;
  return *label;
}

// The packs whose picture ships in the interface bundle, in catalogue order; clip n shows the n-th, round.
std::string PackForClip(int number, std::shared_ptr<engine::Texture2D>& picture) {
  if (!Game::Exist() || !AssetsManager::Exist()) return {};
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> shown;
  for (const auto& [uid, pack] : Game::Instance()->PackInfoDict())
    if (auto tex = AssetsManager::Instance()->GetSpriteByName(uid)) shown.emplace_back(uid, std::move(tex));
  if (shown.empty()) return {};
  // Clip numbers count from 1 and wrap round: with 3 pictures, clip 4 gives 3 % 3 = 0, the first
  // again. max keeps a number below 1 from becoming a huge index when cast to size_t.
  auto& chosen = shown[static_cast<size_t>(std::max(0, number - 1)) % shown.size()];
  picture = chosen.second;
  return chosen.first;
}
}  // namespace

// Rounding up keeps the last moments reading 1: 4.2 shows "5", 0.3 shows "1", and zero or less
// shows "0".
std::string HouseVideoScreen::CountdownText(float remaining) {
  return std::to_string(static_cast<int>(std::ceil(std::max(0.f, remaining))));
}

float HouseVideoScreen::ZoomAt(float progress) { return 1.f + (ZOOM_TO - 1.f) * std::clamp(progress, 0.f, 1.f); }

// Centred on the middle of the clip: -40 at the start, 0 half-way, +40 at the end.
float HouseVideoScreen::PanAt(float progress) { return PAN_PIXELS * (std::clamp(progress, 0.f, 1.f) - 0.5f); }

// Detaches first, so attaching again never leaves handlers behind on the earlier provider. Both
// handlers are in place before the provider is told it has a viewer.
void HouseVideoScreen::Attach(HouseVideoAdProvider& provider) {
  Detach();
  provider_ = &provider;
  started_ = provider.OnClipStarted.Add([this](const HouseVideoAdProvider::Clip& clip) { OnClipStarted(clip); }, this);
  ended_ = provider.OnClipEnded.Add([this](bool rewarded) { OnClipEnded(rewarded); }, this);
  provider.AttachViewer(true);
}

// Does nothing when no provider is attached, so Attach and OnDestroy can both call it freely. It
// leaves an overlay that is already up alone.
void HouseVideoScreen::Detach() {
  if (!provider_) return;
  provider_->OnClipStarted.Remove(started_);
  provider_->OnClipEnded.Remove(ended_);
  provider_->AttachViewer(false);
  provider_ = nullptr;
}

// Duration and number are kept because OnUpdate needs them to build the overlay again in mid-clip.
// Refresh follows at once, so the widgets do not wait for the next update to show the clip's
// state.
void HouseVideoScreen::OnClipStarted(const HouseVideoAdProvider::Clip& clip) {
  duration_ = clip.duration;
  clipNumber_ = clip.number;
  Build(clip);
  Refresh();
}

void HouseVideoScreen::OnClipEnded(bool rewarded) {
  engine::Log::Info(std::string("House video: closed ") + (rewarded ? "after the end" : "early"));
  if (engine::GameObject* screen = screen_.Get(); screen && GetWorld()) GetWorld()->Destroy(screen);
  // Makes Screen() null straight away, whenever the object itself is taken down.
  screen_.Reset();
}

void HouseVideoScreen::Build(const HouseVideoAdProvider::Clip& clip) {
  engine::World* world = GetWorld();
  if (!world) return;
  // A previous overlay goes immediately, before the new root is made, so two never stand on top of
  // each other.
  if (engine::GameObject* old = screen_.Get()) world->DestroyImmediate(old);

  engine::GameObject* root = world->CreateObject(ROOT_NAME);
  world->MarkPersistent(root);
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = SORT_ORDER;
  canvas->fitShortSide = true;
  screen_ = root;
  engine::Transform& top = root->GetTransform();

  auto& sky = Element(*world, "Backdrop", top, {0.5f, 0.5f}, {0, 0}, {0, 0});
  sky.Stretch();
  auto* skyImage = sky.GetGameObject().AddComponent<engine::RawImage>();
  skyImage->SetTexture(MakeSkyTexture("HouseVideoSky"));
  skyImage->raycastTarget = true;  // the clip owns the screen: nothing below takes a tap

  std::shared_ptr<engine::Texture2D> pictureTexture;
  packUID_ = PackForClip(clip.number, pictureTexture);
  auto& picture = Element(*world, "Picture", top, {0.5f, 0.5f}, {0, 60}, {PICTURE_SIZE, PICTURE_SIZE});
  auto* pictureImage = picture.GetGameObject().AddComponent<engine::RawImage>();
  if (pictureTexture) pictureImage->SetTexture(pictureTexture);
  // Without a texture the tint is fully transparent, so no blank square shows, yet the element
  // exists and Refresh can treat it as usual.
  pictureImage->SetColor(pictureTexture ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0});
  pictureImage->raycastTarget = false;
  picture_ = &picture;

  // The title stays empty when no pack was found or no locale manager exists.
  const std::string title =
      packUID_.empty() || !LocaleManager::Exist() ? std::string() : LocaleManager::Instance()->Get("SID_" + packUID_);
  auto& titleRect = Element(*world, "Title", top, {0.5f, 0.5f}, {0, -520}, {960, 120});
  Label(titleRect, title, 72, {1, 1, 1, 1});
  auto* shadow = titleRect.GetGameObject().AddComponent<engine::Shadow>();
  shadow->SetEffectColor(kShade);
  shadow->SetEffectDistance({0, -4});

  // Countdown and close button share the top-right corner: one gives way to the other.
  auto& pill = Element(*world, "Countdown", top, {1, 1}, {-132, -132}, {168, 108});
  Image(pill, "pill", kPanel);
  pill_ = &pill.GetGameObject();
  auto& countRect = Element(*world, "Seconds", pill.GetTransform(), {0.5f, 0.5f}, {0, 0}, {168, 108});
  countdown_ = &Label(countRect, CountdownText(clip.duration), 48, kInk);

  auto& close = Element(*world, "CloseButton", top, {1, 1}, {-132, -132}, {132, 132});
  auto& closeImage = Image(close, "circle", kPanel);
  // Image switched taps off; the button needs them on its target graphic.
  closeImage.raycastTarget = true;
  auto* button = close.GetGameObject().AddComponent<engine::Button>();
  button->targetGraphic = &closeImage;
  close.GetGameObject().AddComponent<ButtonAnimation>();
  close.GetGameObject().AddComponent<ButtonClickSound>();
  auto& cross = Element(*world, "Cross", close.GetTransform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
  Image(cross, "close_cross", kInk).SetType(engine::ImageType::Simple);
  // The handler sits on the overlay, which can outlive this component, so it holds a Ref and
  // checks it instead of using `this`.
  engine::Ref<HouseVideoScreen> self(this);
  button->onClick.Add(
      [self] {
        HouseVideoScreen* screen = self.Get();
        // The button shows only once the clip may close; a tap that reaches it any earlier is ignored.
        if (screen && screen->provider_ && screen->provider_->CanClose()) screen->provider_->Close();
      },
      this);
  closeButton_ = button;
  // Starts hidden; Refresh shows it as soon as the provider allows closing.
  close.GetGameObject().SetActive(false);
}

void HouseVideoScreen::Refresh() {
  if (!provider_ || !screen_.Get()) return;
  const bool canClose = provider_->CanClose();
  const float remaining = provider_->Remaining();
  // A clip of no length counts as finished, which also avoids dividing by zero. With 5 of 20
  // seconds left progress is 0.75: scale 1.09, size 828.4 and a horizontal offset of 20.
  const float progress = duration_ > 0 ? 1.f - remaining / duration_ : 1.f;
  if (engine::RectTransform* picture = picture_.Get()) {
    const float size = PICTURE_SIZE * ZoomAt(progress);
    picture->SetSizeDelta({size, size});
    picture->SetAnchoredPosition({PanAt(progress), 60});
  }
  if (engine::Text* countdown = countdown_.Get()) {
    countdown->SetText(CountdownText(remaining));
  }
  // The pill and the close button follow the same canClose value in opposite directions, so the
  // corner they share shows one at a time.
  if (engine::GameObject* pill = pill_.Get()) pill->SetActive(!canClose);
  if (engine::Button* close = closeButton_.Get()) {
    close->GetGameObject().SetActive(canClose);
    close->SetInteractable(canClose);
  }
}

void HouseVideoScreen::OnUpdate() {
  // A clip still playing whose screen went away (a test or a scene tearing objects down) gets it back.
  if (provider_ && provider_->IsPlaying() && !screen_.Get()) Build({clipNumber_, duration_});
  // Also runs right after a rebuild, so the new widgets take the clip's present state instead of
  // the start values Build gave them.
  Refresh();
}

// Unsubscribes first, so the provider cannot call into a dead component, then destroys the
// overlay, which would not go with this object because it is a separate root.
void HouseVideoScreen::OnDestroy() {
  Detach();
  if (engine::GameObject* screen = screen_.Get(); screen && GetWorld()) GetWorld()->Destroy(screen);
}

}  // namespace Vantora
